#pragma once

#include "engine/core/Engine.h"
#include "game/state/TimeSpan.h"

namespace engine::ui {
class Text;
}

namespace game {

/// A stand-alone stopwatch label: "Time: mm:ss.ff" in scaled time, started and stopped by scene controls.
class TimerController : public engine::Component {
public:
    /// The last TimerController created; null when it has gone.
    static inline TimerController* instance = nullptr;

    static void Describe(engine::TypeBuilder<TimerController>& type);

    engine::Ref<engine::ui::Text> timeCounter;
    /// The watch is going.
    bool timerGoing = false;
    /// Seconds of scaled time since BeginTimer.
    float elapsedTime = 0.0f;
    /// `elapsedTime` rounded to whole milliseconds.
    TimeSpan timePlaying{0};

    /// Starts the watch from zero.
    void BeginTimer();
    /// Stops the watch; the label keeps its last time.
    void EndTimer();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine UpdateTimer();

    engine::RoutineId m_routine;
};

}
