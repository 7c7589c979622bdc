/*
 * Counts down to the next free spin from a stored start time. OnEnable loads the stamp, Update
 * recomputes the time left from the system clock on each call, and EndCountdown hides the object.
 * The stamp is written to the preferences when the application pauses.
 */
#include "game/rewards/TimerForSpin.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/rewards/WheelRules.h"
#include "game/run/OptionalRefs.h"

#include <exception>

namespace game {

void TimerForSpin::Describe(engine::TypeBuilder<TimerForSpin>& type) {
    type.Field("timerText", &TimerForSpin::timerText);
}

void TimerForSpin::OnEnable() {
    const auto now = std::chrono::system_clock::now();
    // With no stored stamp, the current time is the default, so a full countdown begins.
    const std::string stored = engine().preferences().GetString(TIMER_KEY, wheel::FormatTimerStamp(now));
    // Unreadable text gives the earliest date, so the countdown ends at once.
    timeStamp = wheel::ParseTimerStamp(stored).value_or(std::chrono::system_clock::time_point::min());
}

void TimerForSpin::Update() {
    try {
        const auto now = std::chrono::system_clock::now();
        // The earliest date is handled before the subtraction below, because now minus that value
        // would overflow the clock's duration.
        if (timeStamp == std::chrono::system_clock::time_point::min()) {
            EndCountdown();
            return;
        }
        // The cast drops fractions: 10 minutes 30.5 seconds after the stamp leaves 19:29, and the
        // countdown ends once less than a second remains.
        remainingTime = std::chrono::duration_cast<std::chrono::seconds>(nextFreeTurn - (now - timeStamp));
        SetLabel(timerText, wheel::CountdownText(remainingTime));
        if (remainingTime.count() <= 0) {
            EndCountdown();
        }
    } catch (const std::exception& failure) {
        engine::Log::Error(std::string("TimerForSpin: ") + failure.what());
        EndCountdown();
    }
}

void TimerForSpin::EndCountdown() {
    timeStamp = std::chrono::system_clock::now();
    gameObject().SetActive(false);
}

void TimerForSpin::OnApplicationPause(bool paused) {
    if (paused) {
        engine().preferences().SetString(TIMER_KEY, wheel::FormatTimerStamp(timeStamp));
        engine().preferences().Flush();
    }
}

}
