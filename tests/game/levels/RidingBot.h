#pragma once

#include "app/InputRecording.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

#include <iosfwd>
#include <vector>

namespace engine {
class Engine;
}
namespace game {
class Motorcycle_Controller;
}

namespace levels {

/// Where along a course the bot does something other than ride on at full throttle, by chassis x (metres).
struct BotPlan {
    struct Zone {
        float fromX = 0.0f;
        float toX = 0.0f;
    };
    /// A flip off the lip inside the zone: lean back once airborne until the chassis is this far round
    /// (degrees, 0 ≤ z < 360, a flip armed), then fly level for the landing.
    struct Flip : Zone {
        float release = 260.0f;
        /// Seconds the lean is held on past the release angle, as a player reacting late.
        float lateBy = 0.0f;
    };
    std::vector<Flip> flips;
    /// Throttle off.
    std::vector<Zone> coasts;
    /// Brake held.
    std::vector<Zone> brakes;
    /// Nothing held at all, as when a recording has run out.
    std::vector<Zone> idles;
    /// The spaceship's flight: heights (metres) by ship x, straight between the points. Aboard, the bot
    /// taps jump for the launch button until the ship steers, then holds up or down to stay on the line.
    std::vector<engine::Vector2> shipLine;
};

/// A scripted rider that plays a level the way a careful player would, and writes down what it held at
/// every physics step in the form the app replays. It sets the keys at the same moment of the frame as the
/// app's RecordingPlayer (after each physics step, for the next one), so replaying its recording in a fresh
/// process gives the same ride bit for bit.
class RidingBot : public engine::Subsystem {
public:
    RidingBot(engine::Engine& engine, BotPlan plan, int scene, std::ostream* trace);
    void FixedStep(float fixedDeltaTime) override;
    /// Stops adding steps (the run has ended); keys are released.
    void Stop();
    const app::InputRecording& recording() const { return m_recording; }

private:
    app::HeldControls Decide();
    /// Leans back while a planned flip is under way (from take-off in its zone to the release angle).
    bool LeanForTheFlip(const game::Motorcycle_Controller& controller, float x, bool inAir);
    /// Leans to keep the chassis along the slope it is on or is about to land on.
    void KeepLevel(app::HeldControls& held, const engine::Vector3& p, const engine::Vector3& v, float angle,
                   float spin, bool inAir) const;
    void Hold(const app::HeldControls& held);
    /// Launches and steers the spaceship; false while the vehicle is not aboard one.
    bool FlyTheShip(app::HeldControls& held);
    /// Height (metres) and slope (degrees, positive uphill to +x) of the riding surface at x.
    bool SurfaceAt(float x, float& height, float& slope) const;

    engine::Engine& m_engine;
    BotPlan m_plan;
    std::ostream* m_trace;
    app::InputRecording m_recording;
    std::vector<bool> m_flipDone;
    int m_flipping = -1;
    bool m_flipReleased = false;
    /// Fixed time at which the lean is let go, seconds; negative until the release angle is reached.
    double m_releaseAt = -1.0;
    bool m_stopped = false;
    bool m_started = false;
    int m_step = 0;
};

} // namespace levels
