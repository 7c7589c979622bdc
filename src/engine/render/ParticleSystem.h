#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RendererComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A number of particles let out at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

template <>
struct FieldTraits<ParticleBurst> {
    static bool Read(ParticleBurst& out, const DataNode& node, LoadContext& ctx);
    static void Copy(ParticleBurst& dst, const ParticleBurst& src, const CopyMap&) { dst = src; }
};

/// Camera-facing particles, simulated on the CPU in scaled time (so headless runs behave the same).
/// The current quality level's particleScale thins out emission and the particle limit.
class ParticleSystem : public RendererComponent {
public:
    /// Seconds of one cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    /// Ranges (min, max): seconds, metres per second, metres.
    Vector2 startLifetime{1.0f, 1.5f};
    Vector2 startSpeed{2.0f, 4.0f};
    Vector2 startSize{0.2f, 0.4f};
    /// Degrees per second, either way at random up to this.
    float rotationSpeed = 0.0f;
    /// Linear RGBA at birth and at death; colours blend over the lifetime.
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Size at death as a fraction of the size at birth.
    float endSize = 1.0f;
    /// Fraction of gravity (9.81 m/s² down) acting on the particles.
    float gravityModifier = 0.0f;
    /// Per second, 0..1: how much of its speed a particle loses each second.
    float drag = 0.0f;
    /// Particles per second.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    /// Cone: along +z within `angle` degrees, from a disc of `radius`; Sphere: all ways from a ball; Box: up
    /// (+y) from a box of `boxSize`.
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;
    float radius = 0.1f;
    Vector3 boxSize{1.0f};
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// An image file under the assets folder; empty draws a soft round spot.
    std::string texture;
    bool additive = false;
    /// 0 derives one from the object's name.
    int seed = 0;

    static void Describe(TypeBuilder<ParticleSystem>& type);

    void Play();
    /// Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    /// Lets out `count` particles at once (scaled by quality).
    void Emit(int count);
    /// True from Play until Stop, or until a one-shot system has finished its cycle and its particles died.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    /// Advances the simulation by `seconds` (Update does this with the frame's scaled time).
    void Simulate(float seconds);

    void SyncRenderItems() override;

protected:
    void Awake() override;
    void Update() override;
    void Register(RenderScene& scene) override;
    void Unregister(RenderScene& scene) override;

private:
    struct Live {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float spin;
    };
    float Random01();
    float Range(const Vector2& range) { return range.x + (range.y - range.x) * Random01(); }
    float QualityScale() const;
    void Spawn(int count);

    ParticleItem m_item;
    std::vector<Live> m_particles;
    ImageRef m_texture;
    std::string m_loadedTexture;
    float m_cycleTime = 0.0f;
    float m_emitDebt = 0.0f;
    std::uint32_t m_random = 0;
    bool m_playing = false;
    bool m_emitting = false;
};

}
