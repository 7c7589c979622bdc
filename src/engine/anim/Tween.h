#pragma once

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class GameObject;
class TweenSystem;

/// Which placement a move or rotation tween drives.
enum class TweenSpace { World, Local };

/// A handle to a running tween, and the ways to start one. Tweens are run by the TweenSystem subsystem:
///
///     Tween::Move(camera, pose, 0.5f);
///     Tween::Rotate(obj, Vector3(0, 0, 90), 1.0f).SetEase(Ease::Linear).OnComplete([] { ... });
///     Tween::ShakePosition(light, 0.45f, Vector3(5), 5, 90);
///
/// A tween begins at the first frame after the one that made it; it takes its start value when its delay is
/// over, advances in scaled time unless told otherwise, and ends with its value exactly at the end value.
/// It ends silently, without its completion call, when its object (or the link set with SetLink) is gone.
/// A handle outlives its tween harmlessly: the setters then do nothing.
class Tween {
public:
    Tween() = default;

    /// World or local position to `to`, in metres.
    static Tween Move(GameObject& object, const Vector3& to, float duration,
                      TweenSpace space = TweenSpace::World);
    static Tween MoveLocal(GameObject& object, const Vector3& to, float duration) {
        return Move(object, to, duration, TweenSpace::Local);
    }
    /// Rotation to `to`, turning the short way.
    static Tween Rotate(GameObject& object, const Quaternion& to, float duration,
                        TweenSpace space = TweenSpace::World);
    /// Rotation to the Euler angles `degrees` (as Transform::SetEulerAngles reads them), the short way.
    static Tween Rotate(GameObject& object, const Vector3& degrees, float duration,
                        TweenSpace space = TweenSpace::World);
    /// Local scale to `to`.
    static Tween Scale(GameObject& object, const Vector3& to, float duration);
    /// Shakes the local position about where it starts and returns there. `strength` is the largest offset
    /// per axis in metres, `vibrato` the shakes per second, `randomness` how far (0..180 degrees) each
    /// shake's direction strays from the opposite of the last; `fadeOut` shrinks the shakes to nothing.
    static Tween ShakePosition(GameObject& object, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// Shakes the local rotation; `strength` in degrees about each axis.
    static Tween ShakeRotation(GameObject& object, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    /// Ends every tween of the object; with `complete`, each jumps to its end and makes its completion call.
    /// Returns how many were running.
    static int Kill(GameObject& object, bool complete = false);

    /// Default OutQuad (Linear for shakes).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting, in the tween's time.
    Tween& SetDelay(float seconds);
    /// Real time instead of scaled time: runs while the time scale is 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    /// Called once when the tween reaches its end (not when it is killed without `complete`).
    Tween& OnComplete(std::function<void()> call);
    /// Ends the tween silently when `owner` expires: pass the lifetime() of a component whose members the
    /// completion call uses.
    Tween& SetLink(std::weak_ptr<void> owner);

    /// Ends the tween; with `complete` it jumps to its end value and makes its completion call.
    void Kill(bool complete = false);
    /// True while the tween waits or runs.
    bool IsActive() const;
    std::uint64_t id() const { return m_id; }
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::weak_ptr<void> systemLife, std::uint64_t id)
        : m_system(system), m_systemLife(std::move(systemLife)), m_id(id) {}
    TweenSystem* System() const;

    TweenSystem* m_system = nullptr;
    std::weak_ptr<void> m_systemLife;
    std::uint64_t m_id = 0;
};

} // namespace engine
