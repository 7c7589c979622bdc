#pragma once

#include "engine/core/Engine.h"

#include <chrono>

namespace engine::ui {
class Text;
}

namespace game {

/// The "Next Free Spin" countdown: 30 minutes from a stamp kept in "TIMER_KEY", after which its object
/// hides itself. The stamp is written in ISO 8601 local time, the one form read back.
class TimerForSpin : public engine::Component {
public:
    static constexpr const char* TIMER_KEY = "TIMER_KEY";
    /// The countdown's length.
    static inline std::chrono::seconds nextFreeTurn{30 * 60};

    static void Describe(engine::TypeBuilder<TimerForSpin>& type);

    engine::Ref<engine::ui::Text> timerText;
    /// Time left, as last computed.
    std::chrono::seconds remainingTime{0};
    /// The start of the current countdown.
    std::chrono::system_clock::time_point timeStamp{};

protected:
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void EndCountdown();
};

}
