/*
 * Drives a stopwatch label with one coroutine: starting zeroes the sum and launches a loop that
 * adds each frame's delta, rounds the sum and writes the label. Stopping only clears a flag, which
 * the loop reads when it next resumes.
 */
#include "game/run/TimerController.h"

#include "game/run/OptionalRefs.h"
#include "game/run/RunClock.h"

namespace game {

void TimerController::Describe(engine::TypeBuilder<TimerController>& type) {
    type.Field("timeCounter", &TimerController::timeCounter)
        .Method("BeginTimer", &TimerController::BeginTimer)
        .Method("EndTimer", &TimerController::EndTimer);
}

void TimerController::Awake() {
    instance = this;
}

void TimerController::OnDestroy() {
    // A newer instance may already have taken the pointer in its Awake, so only the current holder
    // clears it.
    if (instance == this) {
        instance = nullptr;
    }
}

void TimerController::Start() {
    SetLabel(timeCounter, "Time: 00:00.00");
    timerGoing = false;
}

void TimerController::BeginTimer() {
    // A second start restarts the watch rather than running two routines that both add time.
    StopCoroutine(m_routine);
    timerGoing = true;
    elapsedTime = 0.0f;
    m_routine = StartCoroutine(UpdateTimer());
}

void TimerController::EndTimer() {
    timerGoing = false;
}

engine::Routine TimerController::UpdateTimer() {
    while (timerGoing) {
        elapsedTime += engine().time().deltaTime();
        timePlaying = RunTimeFromSeconds(elapsedTime);
        SetLabel(timeCounter, "Time: " + ClockForm(timePlaying));
        co_await engine::NextFrame();
    }
}

}
