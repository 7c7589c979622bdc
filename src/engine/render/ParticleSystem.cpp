/*
 * Particles live in a flat list on the CPU and are copied into one draw item that is handed to the
 * render scene. Update passes the frame's time to Simulate, which first moves and removes the
 * living particles and then walks the emission cycle, so a newborn is not moved until the next
 * call. Steady emission and bursts both end in Spawn, which enforces the particle limit.
 * SyncRenderItems has to run after the simulation for the draw item to show its result. Awake must
 * come before emission, because it seeds the generator that Spawn draws from.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

bool FieldTraits<ParticleBurst>::Read(ParticleBurst& out, const DataNode& node, LoadContext& ctx) {
    if (!node.IsObject()) {
        ctx.Error("expected {\"time\": seconds, \"count\": n}, found " + node.Dump());
        return false;
    }
    // A value that is not a number reads as 0, and Emit ignores a burst whose count is 0.
    out.time = static_cast<float>(node.Get("time").Number().value_or(0.0));
    out.count = static_cast<int>(node.Get("count").Number().value_or(0.0));
    return true;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("angle", &ParticleSystem::angle)
        .Field("radius", &ParticleSystem::radius)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("texture", &ParticleSystem::texture)
        .Field("additive", &ParticleSystem::additive)
        .Field("seed", &ParticleSystem::seed)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Method("Play", &ParticleSystem::Play);
}

void ParticleSystem::Awake() {
    // Its own generator: particle counts differ by quality level and must not shift the game's random draws.
    m_random = seed != 0 ? static_cast<std::uint32_t>(seed)
                         : static_cast<std::uint32_t>(std::hash<std::string>{}(gameObject().Path())) | 1u;
    if (playOnAwake) {
        Play();
    }
}

// A xorshift generator: a zero state would stay zero for good, which is why Awake forces the
// hashed seed to be odd. The top 24 bits fit a float exactly, so the result is at least 0 and
// never reaches 1.
float ParticleSystem::Random01() {
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

// Calling this during emission leaves the cycle where it is. After emission has ended it restarts
// at 0, so early bursts fire again.
void ParticleSystem::Play() {
    if (!m_emitting) {
        m_cycleTime = 0.0f;
        m_emitDebt = 0.0f;
    }
    m_playing = true;
    m_emitting = true;
}

// Simulate does not test m_playing, so the particles left behind keep moving and ageing until they
// die.
void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    m_emitting = false;
    if (clear) {
        m_particles.clear();
    }
}

float ParticleSystem::QualityScale() const {
    if (const Renderer* r = renderer()) {
        return std::clamp(r->quality().current().particleScale, 0.0f, 1.0f);
    }
    // With no renderer there is no quality level, and emission runs at full strength.
    return 1.0f;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) {
        return;
    }
    // Rounds to the nearest count but lets out at least one, so a small burst survives low
    // quality: at scale 0.25, 10 becomes 3 and 1 stays 1.
    Spawn(std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * QualityScale()))));
}

void ParticleSystem::Spawn(int count) {
    // 200 particles at scale 0.25 give a limit of 50.
    const int limit = std::max(1, static_cast<int>(static_cast<float>(std::max(maxParticles, 0)) * QualityScale()));
    const bool world = simulationSpace == SimulationSpace::World;
    const Matrix4 toWorld = transform().localToWorldMatrix();
    const Quaternion rotation = transform().rotation();
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    // Particles beyond the limit are dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < limit; ++i) {
        Vector3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
        switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float a = Random01() * kTau, r = radius * std::sqrt(Random01());
            position = Vector3(std::cos(a) * r, std::sin(a) * r, 0.0f);
            const float spread = glm::radians(std::clamp(angle, 0.0f, 90.0f)) * std::sqrt(Random01());
            const float b = Random01() * kTau;
            direction = Vector3(std::sin(spread) * std::cos(b), std::sin(spread) * std::sin(b), std::cos(spread));
            break;
        }
        case ParticleShape::Sphere: {
            // Height drawn evenly along the axis gives directions spread evenly over the sphere.
            // The cube root below does the same for the volume of the ball.
            const float z = Random01() * 2.0f - 1.0f, a = Random01() * kTau, s = std::sqrt(1.0f - z * z);
            direction = Vector3(s * std::cos(a), s * std::sin(a), z);
            position = direction * radius * std::cbrt(Random01());
            break;
        }
        case ParticleShape::Box:
            position = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * boxSize;
            direction = Vector3(0.0f, 1.0f, 0.0f);
            break;
        }
        Live p;
        p.velocity = direction * Range(startSpeed);
        p.position = position;
        // World particles are placed once at birth, so later movement of the object leaves them
        // behind. Velocity takes only the rotation, which keeps the object's scale from changing
        // the speed.
        if (world) {
            p.position = Vector3(toWorld * Vector4(position, 1.0f));
            p.velocity = rotation * p.velocity;
        }
        p.age = 0.0f;
        // The floor keeps the division by lifetime in SyncRenderItems away from zero.
        p.lifetime = std::max(Range(startLifetime), 0.01f);
        p.size = Range(startSize);
        p.rotation = Random01() * 360.0f;
        p.spin = (Random01() * 2.0f - 1.0f) * rotationSpeed;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(engine().time().deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0.0f)) {
        return;
    }
    const bool world = simulationSpace == SimulationSpace::World;
    // Gravity is world-down; in local space it is turned into the object's frame.
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    if (!world && gravityModifier != 0.0f) {
        gravity = glm::inverse(transform().rotation()) * gravity;
    }
    // A power of time makes drag independent of the frame rate: with drag 0.5, two half-second
    // steps each keep about 0.707 of the speed, together the same half as a single one-second
    // step.
    const float keep = std::pow(std::clamp(1.0f - drag, 0.0f, 1.0f), seconds);
    for (Live& p : m_particles) {
        p.age += seconds;
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
    }
    // Dead particles go before emission, which frees their places under the limit.
    std::erase_if(m_particles, [](const Live& p) { return p.age >= p.lifetime; });

    if (m_emitting) {
        const float cycle = std::max(duration, 0.01f);
        float remaining = seconds;
        // Splits a long step at the end of the cycle. With a cycle of 5, a cycle time of 4.9 and
        // 0.3 seconds to go, it runs 0.1, wraps to 0, then runs 0.2.
        while (remaining > 0.0f && m_emitting) {
            const float step = std::min(remaining, cycle - m_cycleTime);
            const float start = m_cycleTime;
            m_cycleTime += step;
            remaining -= step;
            // The fraction of a particle still owed carries over between steps. At 10 per second
            // and 60 frames per second each frame adds about 0.17, so one appears roughly every
            // sixth frame.
            m_emitDebt += std::max(rateOverTime, 0.0f) * QualityScale() * step;
            const int whole = static_cast<int>(m_emitDebt);
            m_emitDebt -= static_cast<float>(whole);
            Spawn(whole);
            for (const ParticleBurst& burst : bursts) {
                // The start is included and the end is not, so a burst at time 0 fires on the
                // first step and one on the border of two steps fires once.
                if (burst.time >= start && (burst.time < m_cycleTime)) {
                    Emit(burst.count);
                }
            }
            if (m_cycleTime >= cycle) {
                if (looping) {
                    m_cycleTime = 0.0f;
                } else {
                    m_emitting = false;
                }
            }
        }
    }
    // A system that has finished emitting counts as playing until its last particle is gone.
    if (!m_emitting && m_playing && m_particles.empty()) {
        m_playing = false;
    }
}

void ParticleSystem::Register(RenderScene& scene) {
    // The scene receives the address of m_item, and Unregister removes it by that same address.
    m_item.transform = &transform();
    scene.Add(&m_item);
}

void ParticleSystem::Unregister(RenderScene& scene) {
    scene.Remove(&m_item);
}

void ParticleSystem::SyncRenderItems() {
    // The name is recorded before loading, so a file that fails to load is not tried again on each
    // sync.
    if (texture != m_loadedTexture) {
        m_loadedTexture = texture;
        m_texture = texture.empty() || !renderer() ? nullptr : renderer()->assets().LoadImage(engine().AssetPath(texture));
    }
    m_item.texture = m_texture;
    m_item.additive = additive;
    m_item.sortingOrder = sortingOrder;
    m_item.worldSpace = simulationSpace == SimulationSpace::World;
    m_item.particles.resize(m_particles.size());
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        const Live& p = m_particles[i];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Particle& out = m_item.particles[i];
        out.position = p.position;
        // Size runs linearly from birth to death: 0.4 with endSize 0.5 is 0.3 at half the
        // lifetime.
        out.size = p.size * (1.0f + (endSize - 1.0f) * t);
        out.color = glm::mix(startColor, endColor, t);
        out.rotation = p.rotation;
    }
}

}
