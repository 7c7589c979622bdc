/*
 * Plays the tutorial by reading the prompt on screen and choosing the keys for the next physics
 * step. Each FixedStep calls Decide, appends its answer to the recording and then sets those keys,
 * so the recording and the input stay in step. Decide starts from the keys already held and
 * changes them through tap counters and the flipping and levelling flags, which carry over between
 * steps.
 */
#include "TutorialBot.h"

#include "app/RecordingPlayer.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/Tutorial.h"
#include "game/state/PrefKeys.h"

namespace tutorial_tests {

namespace {
/// Physics steps of 0.02 s a tapped key stays down.
constexpr int kTapSteps = 10;
}

TutorialBot::TutorialBot(engine::Engine& engine, bool flips) : m_engine(engine), m_flips(flips) {
    m_recording.scene = 20;
    m_recording.vehicle = engine.preferences().GetInt(game::prefs::kCurrentVehicle, 0);
    // Step 0 has no keys, matching the released keys set just below, since the first decision
    // applies only to the step after it.
    m_recording.steps.push_back({});
    Hold({});
}

void TutorialBot::Stop() {
    m_stopped = true;
    Hold({});
}

void TutorialBot::Hold(const app::HeldControls& held) {
    app::HoldKeys(m_engine.input(), held);
    m_held = held;
}

void TutorialBot::FixedStep(float /*fixedDeltaTime*/) {
    if (m_stopped) {
        return;
    }
    // Steps are recorded from the start of the run, as the app's player counts them.
    m_started = m_started || game::Motorcycle_Controller::GameStart;
    // m_started latches: once the run has begun, steps are recorded even if GameStart turns false
    // again.
    if (!m_started) {
        return;
    }
    const app::HeldControls held = Decide();
    m_recording.steps.push_back(held);
    Hold(held);
}

app::HeldControls TutorialBot::Decide() {
    app::HeldControls held = m_held;
    // Everything else carries over from the last step, but a jump lasts one step unless the prompt
    // asks again.
    held.jump = false;
    auto* tutorial = game::FindTagged<game::Tutorial>(m_engine, "Canvas");
    if (!tutorial || !tutorial->GameStart) {
        return {};
    }
    const std::string prompt = tutorial->TutorialTips ? tutorial->TutorialTips->GetText() : "";
    const bool frozen = m_engine.time().timeScale() == 0.0f;
    // Tested before the brake countdown below, so the throttle returns one step after the brake is
    // released.
    if (!held.brake && m_brakeTap == 0) {
        held.accelerate = true;
    }
    // Counts down before a prompt can set a new tap. A tap set to 10 is therefore released by the
    // tenth later call, after ten steps held.
    if (m_rotateTap > 0 && --m_rotateTap == 0) {
        held.right = false;
    }
    if (m_brakeTap > 0 && --m_brakeTap == 0) {
        held.brake = false;
    }
    if (frozen && prompt == "Press Button to Rotate Bike") {
        held.right = true;
        m_rotateTap = kTapSteps;
    } else if (frozen && prompt == "Press Button to Jump Bike") {
        held.jump = true;
    } else if (frozen && prompt == "Hold Button to Flip Bike") {
        held.right = true;
        held.left = false;
        if (m_flips) {
            m_flipping = true;
        } else {
            // A tap of one step answers the prompt; from then on the levelling below takes over
            // the lean.
            m_rotateTap = 1;
            m_levelling = true;
        }
    } else if (frozen && prompt == "Press Button to Brake Bike") {
        held.accelerate = false;
        held.brake = true;
        m_brakeTap = kTapSteps;
    }
    // Flips is a static count, so it must be 0 at the start of a ride, or the lean is released at
    // once.
    if (m_flipping && game::GameManage::Flips >= 1) {
        held.right = false;
        m_flipping = false;
    }
    if (m_levelling && !frozen && m_rotateTap == 0) {
        engine::GameObject* player = m_engine.FindWithTag("Player");
        auto* bike = player ? player->GetComponent<game::Motorcycle_Controller>() : nullptr;
        if (bike && bike->body) {
            const float z = bike->body->transform().eulerAngles().z;
            // Angles run from 0 to 360, so 340 is 20 degrees below level. That leans left, 20
            // leans right, and within 12 degrees of level neither key is held.
            held.right = z > 12.0f && z < 180.0f;
            held.left = z >= 180.0f && z < 348.0f;
        }
    }
    return held;
}

}
