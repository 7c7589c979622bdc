#include "RidingBot.h"

#include "app/RecordingPlayer.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/TrackCollider.h"
#include "game/riding/hazards/ShipControl.h"
#include "game/run/GameManage.h"
#include "game/state/PrefKeys.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>

namespace levels {

namespace {

/// Degrees in (-180, 180].
float Signed(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) {
        a -= 360.0f;
    } else if (a <= -180.0f) {
        a += 360.0f;
    }
    return a;
}

bool Inside(const std::vector<BotPlan::Zone>& zones, float x) {
    for (const BotPlan::Zone& zone : zones) {
        if (x >= zone.fromX && x <= zone.toX) {
            return true;
        }
    }
    return false;
}

constexpr float kRadToDeg = 57.2957795f;
constexpr float kGravity = 9.81f;

} // namespace

RidingBot::RidingBot(engine::Engine& engine, BotPlan plan, int scene, std::ostream* trace)
    : m_engine(engine), m_plan(std::move(plan)), m_trace(trace), m_flipDone(m_plan.flips.size(), false) {
    m_recording.scene = scene;
    m_recording.vehicle = engine.preferences().GetInt(game::prefs::kCurrentVehicle, 0);
    // The app's player holds the first step's keys from its creation on.
    const app::HeldControls none;
    m_recording.steps.push_back(none);
    Hold(none);
}

void RidingBot::Stop() {
    m_stopped = true;
    Hold({});
}

void RidingBot::Hold(const app::HeldControls& held) {
    app::HoldKeys(m_engine.input(), held);
}

void RidingBot::FixedStep(float /*fixedDeltaTime*/) {
    if (m_stopped) {
        return;
    }
    // Steps are recorded from the start of the run, as the app's player counts them.
    m_started = m_started || game::Motorcycle_Controller::GameStart;
    if (!m_started) {
        return;
    }
    ++m_step;
    const app::HeldControls held = Decide();
    m_recording.steps.push_back(held);
    Hold(held);
}

bool RidingBot::SurfaceAt(float x, float& height, float& slope) const {
    bool found = false;
    for (const game::TrackCollider* track : m_engine.FindObjectsOfType<game::TrackCollider>()) {
        const auto* renderer = track->GetComponent<engine::MeshRenderer>();
        if (!renderer) {
            continue;
        }
        const engine::Vector3 origin = track->transform().position();
        const std::vector<engine::Vector2>& profile = renderer->profile;
        for (std::size_t i = 1; i < profile.size(); ++i) {
            const engine::Vector2 a = profile[i - 1] + engine::Vector2(origin.x, origin.y);
            const engine::Vector2 b = profile[i] + engine::Vector2(origin.x, origin.y);
            if (b.x - a.x < 1e-3f || x < a.x || x > b.x) {
                continue;
            }
            const float t = (x - a.x) / (b.x - a.x);
            const float y = a.y + (b.y - a.y) * t;
            if (!found || y > height) {
                height = y;
                slope = std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg;
                found = true;
            }
        }
    }
    return found;
}

bool RidingBot::LeanForTheFlip(const game::Motorcycle_Controller& controller, float x, bool inAir) {
    if (m_flipping < 0 && inAir) {
        for (std::size_t i = 0; i < m_plan.flips.size(); ++i) {
            const BotPlan::Flip& flip = m_plan.flips[i];
            if (!m_flipDone[i] && x >= flip.fromX && x <= flip.toX) {
                m_flipping = static_cast<int>(i);
                m_flipReleased = false;
                m_releaseAt = -1.0;
            }
        }
    }
    if (m_flipping < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(m_flipping);
    const double now = m_engine.time().fixedTime();
    if (!m_flipReleased && m_releaseAt < 0.0 && controller.flips().armed() &&
        controller.body->transform().eulerAngles().z > m_plan.flips[index].release) {
        m_releaseAt = now + m_plan.flips[index].lateBy;
    }
    if (!m_flipReleased && m_releaseAt >= 0.0 && now >= m_releaseAt - 1e-6) {
        m_flipReleased = true;
    }
    if (m_flipReleased && !inAir) {
        m_flipDone[index] = true;
        m_flipping = -1;
    }
    return m_flipping >= 0 && !m_flipReleased;
}

void RidingBot::KeepLevel(app::HeldControls& held, const engine::Vector3& p, const engine::Vector3& v,
                          float angle, float spin, bool inAir) const {
    // In the air, aim at the slope where the arc meets the ground; on the ground, follow the slope under the
    // wheels. Degrees, with the chassis's angle looked ahead by its spin (seconds).
    float target = 0.0f, height = 0.0f, slope = 0.0f;
    if (inAir) {
        for (float t = 0.05f; t < 3.0f; t += 0.05f) {
            const float x = p.x + v.x * t;
            const float y = p.y + v.y * t - 0.5f * kGravity * t * t;
            if (SurfaceAt(x, height, slope) && y <= height + 0.6f) {
                target = slope;
                break;
            }
        }
    } else if (SurfaceAt(p.x, height, slope)) {
        target = slope;
    }
    // The look-ahead is added after wrapping, so a fast spin reads as over-rotation, not as a turn short.
    const float error = Signed(angle - target) + spin * (inAir ? 0.3f : 0.15f);
    // On the ground a wheelie is allowed more than a nose-dive.
    held.right = error > (inAir ? 10.0f : 16.0f);
    held.left = error < (inAir ? -10.0f : -24.0f);
}

bool RidingBot::FlyTheShip(app::HeldControls& held) {
    if (m_plan.shipLine.empty()) {
        return false;
    }
    engine::GameObject* player = m_engine.FindWithTag("Player");
    for (game::ShipControl* ship : m_engine.FindObjectsOfType<game::ShipControl>()) {
        if (!player || !ship->Ship || player->parent() != ship->Ship.get()) {
            continue;
        }
        if (!ship->isShipControl) {
            // Taps jump every fourth step from boarding until steering begins: the launch button shows after a
            // wait counted in frames, so a replay at another frame rate sees it a step or two apart, and a
            // single tap timed to this run could fall before it there.
            held.jump = m_step % 4 == 0;
            return true;
        }
        const engine::Vector3 at = ship->Ship->transform().position();
        const std::vector<engine::Vector2>& line = m_plan.shipLine;
        float target = line.back().y;
        if (at.x <= line.front().x) {
            target = line.front().y;
        }
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (at.x >= line[i - 1].x && at.x <= line[i].x && line[i].x > line[i - 1].x) {
                target = line[i - 1].y + (line[i].y - line[i - 1].y) * (at.x - line[i - 1].x) / (line[i].x - line[i - 1].x);
            }
        }
        // Half a step of climb (6 m/s for 0.02 s) either side, so the ship does not dither.
        held.accelerate = at.y < target - 0.07f;
        held.brake = at.y > target + 0.07f;
        return true;
    }
    return false;
}

app::HeldControls RidingBot::Decide() {
    app::HeldControls held;
    if (FlyTheShip(held)) {
        return held;
    }
    engine::GameObject* player = m_engine.FindWithTag("Player");
    auto* controller = player ? player->GetComponent<game::Motorcycle_Controller>() : nullptr;
    if (!controller || !controller->body || !game::Motorcycle_Controller::GameStart ||
        !game::Motorcycle_Controller::isControllable) {
        return held;
    }
    const engine::Vector3 p = controller->body->transform().position();
    const engine::Vector3 v = controller->body->velocity();
    const float z = controller->body->transform().eulerAngles().z;
    const float spin = controller->body->angularVelocity().z * kRadToDeg;
    const bool inAir = controller->inAir;

    held.brake = Inside(m_plan.brakes, p.x);
    held.accelerate = !held.brake && !Inside(m_plan.coasts, p.x);
    if (LeanForTheFlip(*controller, p.x, inAir)) {
        held.left = true;
    } else {
        KeepLevel(held, p, v, Signed(z), spin, inAir);
    }
    if (Inside(m_plan.idles, p.x)) {
        held = {};
        m_flipping = -1;
    }
    if (m_trace && m_step % 5 == 0) {
        *m_trace << std::fixed << std::setprecision(2) << "t " << m_engine.time().fixedTime() << " run "
                 << std::chrono::duration<double>(game::GameManage::timePlaying).count() << " x " << p.x
                 << " y " << p.y << " z " << z << " vx " << v.x << " vy " << v.y
                 << (inAir ? " air" : " ground") << " keys " << (held.accelerate ? "A" : "")
                 << (held.brake ? "B" : "") << (held.left ? "L" : "") << (held.right ? "R" : "") << " flips "
                 << game::GameManage::Flips << "\n";
    }
    return held;
}

} // namespace levels
