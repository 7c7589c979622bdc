/*
 * Turns the static start calls into a TweenSystem::Settings and hands it to the TweenSystem of the
 * object's engine, which does the animating. The handle holds only an id, a pointer to the system
 * and a weak reference to the system's life; its methods check that life and forward the id.
 * Without a system the end value is set at once and an empty handle comes back.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Null when the object has no engine or the engine has no TweenSystem. The error is logged once
// per process, not once per tween.
TweenSystem* SystemOf(GameObject& object) {
    Engine* engine = object.engine();
    TweenSystem* system = engine ? engine->GetSubsystem<TweenSystem>() : nullptr;
    if (!system) {
        static bool told = false;
        if (!told) {
            told = true;
            Log::Error("no TweenSystem was added to the engine; tweens jump to their end at once");
        }
    }
    return system;
}

/// Without a running system a tween jumps to its end value (a shake leaves the object where it is).
void JumpToEnd(GameObject& object, const TweenSystem::Settings& s) {
    Transform& transform = object.transform();
    switch (s.kind) {
    case TweenSystem::Kind::Move:
        s.space == TweenSpace::World ? transform.SetPosition(s.to) : transform.SetLocalPosition(s.to);
        break;
    case TweenSystem::Kind::Rotate:
        s.space == TweenSpace::World ? transform.SetRotation(s.rotationTo)
                                     : transform.SetLocalRotation(s.rotationTo);
        break;
    case TweenSystem::Kind::Scale:
        transform.SetLocalScale(s.to);
        break;
    case TweenSystem::Kind::ShakePosition:
    case TweenSystem::Kind::ShakeRotation:
        break;
    }
}

Tween StartOn(GameObject& object, const TweenSystem::Settings& settings) {
    if (TweenSystem* system = SystemOf(object)) {
        return system->Start(object, settings);
    }
    JumpToEnd(object, settings);
    // An empty handle ignores its setters, so a completion call chained onto it is never made.
    return {};
}

TweenSystem::Settings Shake(TweenSystem::Kind kind, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    TweenSystem::Settings s;
    s.kind = kind;
    s.duration = duration;
    s.strength = strength;
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    return s;
}

} // namespace

Tween Tween::Move(GameObject& object, const Vector3& to, float duration, TweenSpace space) {
    TweenSystem::Settings s;
    s.kind = TweenSystem::Kind::Move;
    s.space = space;
    s.to = to;
    s.duration = duration;
    return StartOn(object, s);
}

Tween Tween::Rotate(GameObject& object, const Quaternion& to, float duration, TweenSpace space) {
    TweenSystem::Settings s;
    s.kind = TweenSystem::Kind::Rotate;
    s.space = space;
    // The system writes this value unchanged at the end of the tween and slerp expects unit
    // quaternions, so it is normalized here; `to` must not be zero.
    s.rotationTo = glm::normalize(to);
    s.duration = duration;
    return StartOn(object, s);
}

Tween Tween::Rotate(GameObject& object, const Vector3& degrees, float duration, TweenSpace space) {
    // The angles become a quaternion, which keeps no count of turns: 270 degrees about one axis,
    // from no rotation, turns 90 degrees the other way.
    return Rotate(object, QuaternionFromEuler(degrees), duration, space);
}

Tween Tween::Scale(GameObject& object, const Vector3& to, float duration) {
    TweenSystem::Settings s;
    s.kind = TweenSystem::Kind::Scale;
    s.to = to;
    s.duration = duration;
    return StartOn(object, s);
}

Tween Tween::ShakePosition(GameObject& object, float duration, const Vector3& strength, int vibrato,
                           float randomness, bool fadeOut) {
    return StartOn(object,
                   Shake(TweenSystem::Kind::ShakePosition, duration, strength, vibrato, randomness, fadeOut));
}

Tween Tween::ShakeRotation(GameObject& object, float duration, const Vector3& strength, int vibrato,
                           float randomness, bool fadeOut) {
    return StartOn(object,
                   Shake(TweenSystem::Kind::ShakeRotation, duration, strength, vibrato, randomness, fadeOut));
}

// Looks the system up without SystemOf, so having nothing to kill logs no error and returns 0.
int Tween::Kill(GameObject& object, bool complete) {
    Engine* engine = object.engine();
    TweenSystem* system = engine ? engine->GetSubsystem<TweenSystem>() : nullptr;
    return system ? system->Kill(object, complete) : 0;
}

TweenSystem* Tween::System() const {
    // The weak reference is tested before the raw pointer is handed out, since the pointer would
    // dangle once the system is destroyed. A default handle has an empty reference and also gives
    // null.
    return m_systemLife.expired() ? nullptr : m_system;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* system = System()) {
        system->SetEase(m_id, ease);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem* system = System()) {
        // The delay is read only while the tween waits; once it has begun, a new delay changes
        // nothing.
        system->SetDelay(m_id, seconds);
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenSystem* system = System()) {
        system->SetUnscaledTime(m_id, unscaled);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (TweenSystem* system = System()) {
        system->SetOnComplete(m_id, std::move(call));
    }
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<void> owner) {
    if (TweenSystem* system = System()) {
        system->SetLink(m_id, std::move(owner));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenSystem* system = System()) {
        // An id whose tween has already ended is not found by the system, so killing twice has no
        // further effect.
        system->Kill(m_id, complete);
    }
}

bool Tween::IsActive() const {
    TweenSystem* system = System();
    return system && system->IsActive(m_id);
}

} // namespace engine
