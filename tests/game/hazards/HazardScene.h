#pragma once

#include "SceneTest.h"

#include "engine/physics/Rigidbody.h"
#include "game/riding/Motorcycle_Controller.h"

#include <string>

namespace hazards_test {

/// Scenes with hazards, headless: a level from the map or the props showcase, with a new player's record
/// and the class-wide run state cleared as a fresh start of the game would have it.
class HazardScene : public testing_support::SceneTest {
protected:
    /// Level `level` on vehicle `vehicle`, from its start, as the map starts it.
    void StartLevel(int level, int vehicle);
    /// The props showcase on vehicle 0; `waitForGo` runs the countdown out.
    void StartShowcase(bool waitForGo = true);
    /// Steps until the countdown's "GO!" has made the run live; false after `seconds` without it.
    bool WaitForGo(double seconds = 6.0);
    /// Steps until `done` holds or `seconds` have passed; true when it held.
    template <class Done>
    bool SimulateUntil(double seconds, Done done) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            Step(1);
        }
        return done();
    }

    game::Motorcycle_Controller* Rider() const;
    engine::Rigidbody& Chassis() const;
    /// Puts the vehicle's root at (x, y) turned `degrees` about z, every part at rest.
    void PlaceVehicle(float x, float y, float degrees = 0.0f);
    /// Height of the riding surface below (x, from y), metres; NaN when there is none.
    float SurfaceBelow(float x, float fromY = 60.0f);
    /// Whether a panel under the HUD ("Over", "Retry", "Win") is shown.
    bool PanelShown(const std::string& name);
};

}
