#pragma once

namespace engine {

/// The engine's clocks for the current frame. Scaled values stop when timeScale is 0.
class Time {
public:
    /// Seconds of scaled time since the engine started.
    double time() const { return m_time; }
    /// Seconds of real time since the engine started.
    double unscaledTime() const { return m_unscaledTime; }
    /// Seconds of scaled time this frame; inside a physics step, the fixed step.
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    /// Seconds of real time this frame.
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Seconds of scaled time per physics step.
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    /// Seconds of scaled time at the current (or last) physics step.
    double fixedTime() const { return m_fixedTime; }
    /// Multiplier from real to scaled time; 0 freezes scaled waits, scaled frame time and physics steps.
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Frames begun since the engine started.
    int frameCount() const { return m_frameCount; }
    bool inFixedStep() const { return m_inFixedStep; }
    /// Longest scaled frame time, in seconds, so a stall does not run physics for ever.
    float maximumDeltaTime() const { return m_maximumDeltaTime; }

private:
    friend class Engine;

    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_fixedDeltaTime = 0.02f;
    float m_timeScale = 1.0f;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    int m_frameCount = 0;
    bool m_inFixedStep = false;
};

}
