/*
 * Drives the tutorial scene for the tests, either one step at a time or as a whole ride by a
 * simulated player. The single-step helpers read what is on screen and hand zones to the rider's
 * body trigger. Ride loops frame by frame: it looks for a closing panel, reads the prompt, answers
 * it through Hold and Tap, then steps once. Hold picks finger or key from the rider that Ride
 * stores first, and counts as touch before any ride.
 */
#include "TutorialWorld.h"

#include "engine/physics/Collider.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/BodyTrigger.h"
#include "game/run/GameManage.h"

#include <cstdio>
#include <cstdlib>

namespace tutorial_tests {

void TutorialWorld::StartAfterCountdown() {
    LoadScene(kTutorialScene);
    // The accelerate prompt is the sign that the countdown is over. 6 s leaves room for its 4.8 s,
    // and a miss throws, so a caller cannot go on with a scene that is not ready.
    const bool started = StepUntil([&] { return Prompt() == "Hold Button to Accelerate"; }, 6.0);
    if (!started) {
        throw std::runtime_error("the countdown did not end");
    }
}

std::string TutorialWorld::Prompt() {
    game::Tutorial& t = tutorial();
    return t.TutorialTips ? t.TutorialTips->GetText() : std::string("<no prompt line>");
}

bool TutorialWorld::Shown(const std::string& path) {
    engine::GameObject* object = engine->Find(path);
    // An active object under a hidden parent counts as not shown.
    return object && object->activeInHierarchy();
}

bool TutorialWorld::Unlocked(const std::string& button) {
    auto* events = Object("RideControls/" + button).GetComponent<engine::ui::PointerEvents>();
    return events && events->enabled();
}

void TutorialWorld::EnterZone(const std::string& zonePath) {
    engine::GameObject* rider = engine->FindWithTag("MainBody");
    auto* body = rider ? rider->GetComponent<game::BodyTrigger>() : nullptr;
    if (!body) {
        throw std::runtime_error("no rider's body trigger");
    }
    auto* zone = Object(zonePath).GetComponent<engine::Collider>();
    if (!zone) {
        throw std::runtime_error("'" + zonePath + "' has no collider");
    }
    // Calls the handler itself, so neither the bike's place nor the zone collider's enabled flag
    // matters. A zone that has already fired would be reported again.
    body->OnTriggerEnter(*zone);
}

void TutorialWorld::Hold(const char* button, engine::Key key, bool down) {
    if (rider.hands == Hands::Touch) {
        if (down) {
            Press(button);
        } else {
            Release(button);
        }
    } else {
        // A finger on a key stays down for a few frames, as a quick tap does (0.1 s).
        SetKey(key, down);
        Step(down ? 6 : 1);
    }
}

void TutorialWorld::Tap(const char* button, engine::Key key) {
    Hold(button, key, true);
    Hold(button, key, false);
}

// The closing panels are checked before any input, so a ride that has ended gets no further
// presses.
Ending TutorialWorld::Ride(Rider how) {
rider = how;
flipPrompts = 0;
std::string lastPrompt;
    const bool trace = std::getenv("STUNTLINE_TUTORIAL_TRACE") != nullptr;
    bool throttle = false, leaning = false, levelling = false;
    const char* levelLean = nullptr;
    double leanSince = 0.0, nextTrace = 0.0;
    // Unscaled, because scaled time stands still in a freeze and a ride stuck at a prompt would
    // never reach a scaled limit.
    const double end = engine->time().unscaledTime() + 120.0;
    while (engine->time().unscaledTime() < end) {
        if (Shown("Canvas/Win")) {
            return Ending::Passed;
        }
        if (Shown("Canvas/FlipFailed")) {
            return Ending::NoFlipAtBrakeZone;
        }
        if (Shown("Canvas/Over")) {
            return Ending::OverWithoutFlip;
        }
        if (Shown("Canvas/Crashed")) {
            return Ending::Crashed;
        }
        const std::string prompt = Prompt();
        // Counts the change to the flip prompt, not the frames it stays up.
        if (prompt != lastPrompt && prompt == "Hold Button to Flip Bike") {
            ++flipPrompts;
        }
        lastPrompt = prompt;
        if (!throttle && tutorial().GameStart && Unlocked("AccelerateBt")) {
            Hold("AccelerateBt", engine::Key::UpArrow, true);
            throttle = true;
        }
        // The freeze is part of the test because a prompt's text stays up for a while after its
        // answer. By the text alone the rider would tap again on every frame of that time.
        if (Frozen() && prompt == "Press Button to Rotate Bike") {
            Tap("RightBt", engine::Key::D);
        } else if (Frozen() && prompt == "Press Button to Jump Bike") {
            Tap("BikeJump", engine::Key::Space);
        } else if (Frozen() && prompt == "Hold Button to Flip Bike") {
            if (rider.flips) {
                Hold("RightBt", engine::Key::D, true);
                leaning = true;
                leanSince = engine->time().time();
            } else {
                // The left tap is ignored while this prompt is up. The right tap lets the game go
                // on without a held lean, and from then on the rider only levels the bike.
                Tap("LeftBt", engine::Key::A);
                Tap("RightBt", engine::Key::D);
                levelling = true;
            }
        } else if (Frozen() && prompt == "Press Button to Brake Bike") {
            if (throttle) {
                Hold("AccelerateBt", engine::Key::UpArrow, false);
                throttle = false;
            }
            Tap("BrakeBt", engine::Key::DownArrow);
        }
        // The bike has come round, or the flip is given up after a long try.
        if (leaning && (game::GameManage::Flips >= 1 || engine->time().time() - leanSince > 6.0)) {
            Hold("RightBt", engine::Key::D, false);
            leaning = false;
        }
        // Instead of the flip, keeps the bike level: leans against the way it has turned.
        if (levelling) {
            const float z = ComponentOf<engine::Rigidbody>("Bike/Chassis").transform().eulerAngles().z;
            // The angle runs from 0 to 360, so 20 is a turn one way and 340 the same turn the
            // other way. 20 gives RightBt, 340 gives LeftBt, and 350 is within 12 degrees of level
            // and gives no button.
            const char* wanted = z > 12.0f && z < 180.0f ? "RightBt" : z >= 180.0f && z < 348.0f ? "LeftBt" : nullptr;
            // Buttons are touched only when the wanted one changes: the old one is let go before
            // the new one goes down, so the two leans are not held together. The first letter of
            // the name picks the key.
            if (wanted != levelLean) {
                if (levelLean) {
                    Hold(levelLean, levelLean[0] == 'R' ? engine::Key::D : engine::Key::A, false);
                }
                if (wanted) {
                    Hold(wanted, wanted[0] == 'R' ? engine::Key::D : engine::Key::A, true);
                }
                levelLean = wanted;
            }
        }
        if (trace && engine->time().time() >= nextTrace) {
            nextTrace += 0.25;
            auto& chassis = ComponentOf<engine::Rigidbody>("Bike/Chassis");
            const engine::Vector3 p = chassis.transform().position();
            std::printf("t %.2f x %.2f y %.2f z %.1f vx %.2f flips %d prompt '%s'%s\n", engine->time().time(), p.x,
                        p.y, chassis.transform().eulerAngles().z, chassis.velocity().x, game::GameManage::Flips,
                        prompt.c_str(), leaning ? " leaning" : "");
        }
        Step(1);
    }
    // Reached when the 120 s run out with no closing panel up.
    return Ending::Stuck;
}

// The tests compare these texts and not the enum values, so a failed ride names its ending in
// words.
const char* ToString(Ending ending) {
    switch (ending) {
        case Ending::Passed: return "passed";
        case Ending::NoFlipAtBrakeZone: return "no flip at the brake zone";
        case Ending::OverWithoutFlip: return "over without a flip";
        case Ending::Crashed: return "crashed";
        case Ending::Stuck: return "stuck";
    }
    return "?";
}

}
