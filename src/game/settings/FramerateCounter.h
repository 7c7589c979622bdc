#pragma once

#include "engine/core/Event.h"
#include "game/settings/Singleton.h"

namespace game {

/// Measures the frame rate over intervals of 1 ÷ `updateRate` seconds of scaled time and tells the governor
/// after each. A frame with no elapsed time (the game frozen) does not advance the interval and makes the
/// next measurement not a number, which never counts as too slow.
class FramerateCounter : public Singleton<FramerateCounter> {
public:
    static constexpr char kSingletonName[] = "FramerateCounter";

    /// Frames per second over the last interval.
    float currentFrameRate = 0.0f;
    engine::Event onFramerateCalculated;
    /// Measurements per second.
    float updateRate = 1.0f;
    /// Sum over the interval of time scale ÷ frame time.
    float accum = 0.0f;
    int frames = 0;
    /// Seconds left in the interval.
    float timeleft = 1.0f;

    static void Describe(engine::TypeBuilder<FramerateCounter>& type);

    void StartNewInterval();
    void ResetTimeLeft() { timeleft = 1.0f / updateRate; }
    /// One frame of `frameSeconds` scaled seconds at `timeScale`.
    void CountFrame(float frameSeconds, float timeScale);

protected:
    void Update() override;
};

}
