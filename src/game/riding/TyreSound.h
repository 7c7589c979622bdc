#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <optional>

namespace game {

/// Pitch and volume of a tyre impact by its speed; none outside the bands (which are open intervals).
struct ImpactSound {
    float pitch;
    float volume;
};
std::optional<ImpactSound> ImpactSoundFor(float impactSpeed);

/// On a wheel: plays the surface's impact clip when the wheel hits "Ground" or "wood", louder and higher the
/// harder the hit, then stays silent for one second.
class TyreSound : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TyreSound>& type);

    /// A sound was triggered less than 1 s ago.
    bool IsColide = false;
    engine::AudioClipRef Ground;
    engine::AudioClipRef wood;

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Hit(const engine::AudioClipRef& clip, float impactSpeed, bool logMagnitude);
    engine::Routine Cooldown();
};

}
