/*
 * Turns recorded ride controls into held keys, one entry per physics step, and in the other
 * direction writes the controls the vehicle resolved into a recording. The constructor holds entry
 * 0, and once GameStart has been seen each step holds the entry after it. HoldKeys sets released
 * controls as well as pressed ones, so an entry lets go of what the one before it held. Recording
 * starts on the same flag, so entry 0 means the run's first step on both sides.
 */
#include "app/RecordingPlayer.h"

#include "engine/core/Engine.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/controls/ControlOptions.h"
#include "game/state/PrefKeys.h"


namespace app {

RecordingPlayer::RecordingPlayer(engine::Engine& engine, InputRecording recording)
    : m_engine(engine), m_recording(std::move(recording)) {
    // Bindings and tilt are read once, so options changed during a replay do not reach it.
    const game::ControlOptions options = game::ControlOptionsReader("RecordingPlayer").Read(engine.preferences());
    if (!(options.bindings == game::KeyBindings::Defaults())) {
        m_bindings = options.bindings;
    }
    if (options.tiltControl) {
        m_level = options.tiltNeutral;
    }
    Hold(0);
}

void RecordingPlayer::FixedStep(float /*fixedDeltaTime*/) {
    // The recording starts with the run: the countdown ends on a frame, so the number of steps before it
    // depends on the frame rate, and counting them would shift every control by a step or more.
    m_started = m_started || game::Motorcycle_Controller::GameStart;
    if (m_started) {
        Hold(++m_nextStep);
    }
}

// Past the last entry the controls stay default constructed and the replay counts as finished.
// With 3 entries, the third step of the run asks for index 3 and finishes; an empty recording
// finishes in the constructor.
void RecordingPlayer::Hold(std::size_t step) {
    HeldControls held;
    if (step < m_recording.steps.size()) {
        held = m_recording.steps[step];
    } else {
        m_finished = true;
    }
    if (m_bindings) {
        HoldKeys(m_engine.input(), held, *m_bindings);
    } else {
        HoldKeys(m_engine.input(), held);
    }
    if (m_level) {
        const engine::Vector3 a = m_engine.input().acceleration();
        m_engine.input().SetAcceleration({*m_level, a.y, a.z});
    }
}

void HoldKeys(engine::Input& input, const HeldControls& held) {
    input.SetKey(engine::Key::UpArrow, held.accelerate);
    input.SetKey(engine::Key::DownArrow, held.brake);
    input.SetKey(engine::Key::LeftArrow, held.left);
    input.SetKey(engine::Key::D, held.right);
    input.SetKey(engine::Key::Space, held.jump);
}

void HoldKeys(engine::Input& input, const HeldControls& held, const game::KeyBindings& bindings) {
    auto hold = [&](game::RideAction action, bool down) {
        const game::ActionBinding& binding = bindings.Of(action);
        for (const auto& key : binding.keys) {
            if (key) {
                input.SetKey(*key, down);
                return;
            }
        }
        // Reached only when no key is bound; an action with neither key nor button is skipped.
        if (binding.pad) {
            input.SetGamepadButton(*binding.pad, down);
        }
    };
    hold(game::RideAction::Accelerate, held.accelerate);
    hold(game::RideAction::Brake, held.brake);
    hold(game::RideAction::LeanBack, held.left);
    hold(game::RideAction::LeanForward, held.right);
    hold(game::RideAction::Jump, held.jump);
}

RecordingRecorder::RecordingRecorder(engine::Engine& engine, int scene) : m_engine(engine) {
    m_recording.scene = scene;
    m_recording.vehicle = engine.preferences().GetInt(game::prefs::kCurrentVehicle, 0);
}

void RecordingRecorder::FixedStep(float /*fixedDeltaTime*/) {
    // The flag matters only for the first entry; after that, every step is written even if
    // GameStart drops.
    if (m_recording.steps.empty() && !game::Motorcycle_Controller::GameStart) {
        return;
    }
    HeldControls held;
    engine::GameObject* player = m_engine.FindWithTag("Player");
    if (auto* controller = player ? player->GetComponent<game::Motorcycle_Controller>() : nullptr) {
        held.accelerate = controller->accelerate;
        held.brake = controller->brake;
        held.left = controller->left;
        held.right = controller->right;
        // Only the step on which isJump turns true counts as a press: true, true, false, true is
        // stored as 1, 0, 0, 1.
        held.jump = controller->isJump && !m_wasJumping;
        m_wasJumping = controller->isJump;
    }
    // A step without a player still adds an entry, which keeps the index equal to the step number.
    m_recording.steps.push_back(held);
}

}
