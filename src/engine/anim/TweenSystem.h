#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Subsystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// Runs every Tween, in its FrameBegin hook: before Start and Update, so the frame's components see the
/// tweened values. Tweens advance in the order they were made; one made during a frame first advances in
/// the next frame, whatever the subsystems' order. Add it once: engine.AddSubsystem<TweenSystem>(engine).
class TweenSystem : public Subsystem {
public:
    enum class Kind { Move, Rotate, Scale, ShakePosition, ShakeRotation };

    /// What a tween does; the factories of Tween fill it in.
    struct Settings {
        Kind kind = Kind::Move;
        TweenSpace space = TweenSpace::World;
        Vector3 to{0.0f};
        Quaternion rotationTo{1.0f, 0.0f, 0.0f, 0.0f};
        /// Seconds.
        float duration = 1.0f;
        /// Shakes: largest offset per axis (metres, or degrees for rotation), shakes per second,
        /// direction randomness in degrees, and whether the shakes shrink to nothing.
        Vector3 strength{1.0f};
        int vibrato = 10;
        float randomness = 90.0f;
        bool fadeOut = true;
    };

    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    Tween Start(GameObject& object, const Settings& settings);
    /// Ends every tween of the object; returns how many there were.
    int Kill(GameObject& object, bool complete);
    void Kill(std::uint64_t id, bool complete);
    bool IsActive(std::uint64_t id) const;
    /// Tweens waiting or running.
    int activeCount() const;

    void SetEase(std::uint64_t id, Ease ease);
    void SetDelay(std::uint64_t id, float seconds);
    void SetUnscaledTime(std::uint64_t id, bool unscaled);
    void SetOnComplete(std::uint64_t id, std::function<void()> call);
    void SetLink(std::uint64_t id, std::weak_ptr<void> owner);

    void FrameBegin() override;

private:
    struct Running;

    Running* FindRunning(std::uint64_t id) const;
    void Begin(Running& tween);
    void Apply(Running& tween, float fraction);
    /// Takes a tween out of the running: to its end and its completion call when `complete`.
    void Finish(Running& tween, bool complete);
    static bool Gone(const Running& tween);

    Engine& m_engine;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::vector<std::unique_ptr<Running>> m_tweens;
    std::unordered_map<std::uint64_t, Running*> m_byId;
    std::uint64_t m_nextId = 1;
};

} // namespace engine
