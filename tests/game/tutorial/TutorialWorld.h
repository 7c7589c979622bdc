#pragma once

#include "SceneTest.h"
#include "game/run/Tutorial.h"

#include <string>

namespace tutorial_tests {

/// Build index of the tutorial scene.
constexpr int kTutorialScene = 20;
constexpr int kHomeScene = 19;
constexpr int kShowroomScene = 16;

enum class Hands { Touch, Keys };

/// How a new player who does what each prompt says ends the tutorial.
enum class Ending { Passed, NoFlipAtBrakeZone, OverWithoutFlip, Crashed, Stuck };
const char* ToString(Ending ending);

/// A new player: holds the throttle once told, taps a rotate button, taps jump, holds the forward lean from
/// the flip prompt until the bike has come round (or, with `flips` false, only keeps the bike level), lets
/// go of the throttle and taps the brake.
struct Rider {
    Hands hands = Hands::Touch;
    bool flips = true;
};

/// The tutorial scene on a fresh data folder, with what a player would see: the prompt, the freeze, the
/// highlights and the panels.
class TutorialWorld : public testing_support::SceneTest {
protected:
    /// Loads the tutorial and steps until the countdown has ended ("GO!" gone, the accelerate prompt up).
    void StartAfterCountdown();
    game::Tutorial& tutorial() { return ComponentOf<game::Tutorial>("Canvas"); }
    std::string Prompt();
    bool Frozen() const { return engine->time().timeScale() == 0.0f; }
    /// Shown in the hierarchy; false when missing.
    bool Shown(const std::string& path);
    bool HighlightShown(const std::string& button) { return Shown("RideControls/" + button + "/Highlight"); }
    /// The button's pointer-event component is enabled.
    bool Unlocked(const std::string& button);
    /// The rider's body entering the zone, as the body trigger reports it.
    void EnterZone(const std::string& zonePath);
    /// With the rider's hands: a finger on the button, or its key.
    void Hold(const char* button, engine::Key key, bool down);
    void Tap(const char* button, engine::Key key);
    /// Steps frames until `done` holds; false after `limit` seconds of real game time.
    /// Rides the tutorial scene already loaded until one of its closing panels shows (or 120 s pass).
    Ending Ride(Rider rider);
    /// Times the flip prompt came up in the last ride.
    int flipPrompts = 0;
    template <class Done> bool StepUntil(Done done, double limit) {
        const double end = engine->time().unscaledTime() + limit;
        while (!done()) {
            if (engine->time().unscaledTime() > end) {
                return false;
            }
            Step(1);
        }
        return true;
    }

private:
    Rider rider;
};

}
