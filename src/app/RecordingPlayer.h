#pragma once

#include "app/InputRecording.h"
#include "engine/core/Subsystem.h"
#include "game/riding/controls/KeyBindings.h"

#include <optional>

namespace engine {
class Engine;
class Input;
}

namespace app {

/// Holds the keys a recording's controls stand for: accelerate Up, brake Down, lean back Left, lean forward
/// D, jump Space. Recordings, and the scripted riders that make them, press keys only through this.
void HoldKeys(engine::Input& input, const HeldControls& held);
/// The same with the keys the player has bound: the first key of each action, else its gamepad button.
void HoldKeys(engine::Input& input, const HeldControls& held, const game::KeyBindings& bindings);

/// Drives the keyboard from a recording, one physics step at a time, through the same input the player's
/// keys reach: accelerate Up, brake Down, lean back Left, lean forward D, jump Space. The first step is
/// held until the run has started and is the run's first step; the steps are counted from there.
class RecordingPlayer : public engine::Subsystem {
public:
    RecordingPlayer(engine::Engine& engine, InputRecording recording);
    /// Commands are read in the frame work after a step and used by the step after it, so each step
    /// sets the keys of the next one.
    void FixedStep(float fixedDeltaTime) override;
    /// All steps have been played.
    bool finished() const { return m_finished; }
    /// The run has started, so the steps are being played.
    bool started() const { return m_started; }

private:
    engine::Engine& m_engine;
    void Hold(std::size_t step);

    InputRecording m_recording;
    /// Empty with the default keys.
    std::optional<game::KeyBindings> m_bindings;
    /// The calibrated level attitude, g, when tilt steering is on.
    std::optional<float> m_level;
    std::size_t m_nextStep = 0;
    /// The run has started: steps are played from then on.
    bool m_started = false;
    bool m_finished = false;
};

/// Writes down the controls the vehicle resolves at every physics step, for `--record`.
class RecordingRecorder : public engine::Subsystem {
public:
    RecordingRecorder(engine::Engine& engine, int scene);
    void FixedStep(float fixedDeltaTime) override;
    InputRecording recording() const { return m_recording; }

private:
    engine::Engine& m_engine;
    InputRecording m_recording;
    bool m_wasJumping = false;
};

}
