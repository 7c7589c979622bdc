/*
 * Turns a wheel's collision into one impact sound. The tag of the object hit picks the clip, the
 * relative speed picks pitch and volume, and IsColide holds back further sounds until a coroutine
 * clears it.
 */
#include "game/riding/TyreSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <cstdio>

namespace game {

std::optional<ImpactSound> ImpactSoundFor(float m) {
    // Both edges are excluded: 1.9 gives volume 0.2 and 2.1 gives 0.4, but exactly 2 gives no
    // sound.
    if (m > 0.0f && m < 2.0f) {
        return ImpactSound{0.5f, 0.2f};
    }
    if (m > 2.0f && m < 5.0f) {
        return ImpactSound{0.6f, 0.4f};
    }
    if (m > 5.0f && m < 8.0f) {
        return ImpactSound{0.7f, 0.6f};
    }
    if (m > 8.0f && m < 12.0f) {
        return ImpactSound{0.9f, 0.8f};
    }
    if (m > 12.0f) {
        return ImpactSound{1.0f, 1.0f};
    }
    return std::nullopt;
}

void TyreSound::Describe(engine::TypeBuilder<TyreSound>& type) {
    type.Field("IsColide", &TyreSound::IsColide).Field("Ground", &TyreSound::Ground).Field("wood", &TyreSound::wood);
}

void TyreSound::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) {
        return;
    }
    const float m = glm::length(collision.relativeVelocity);
    if (collision.gameObject->CompareTag("Ground")) {
        Hit(Ground, m, true);
    } else if (collision.gameObject->CompareTag("wood")) {
        Hit(wood, m, false);
    }
}

void TyreSound::Hit(const engine::AudioClipRef& clip, float m, bool logMagnitude) {
    auto* source = GetComponent<engine::AudioSource>();
    if (source) {
        // This comes before the cooldown test, so the source takes the latest surface's clip even
        // when the hit itself is not played.
        source->SetClip(clip);
    }
    if (IsColide) {
        return;
    }
    if (logMagnitude) {
        char text[32];
        std::snprintf(text, sizeof text, "magitude%g", m);
        engine::Log::Info(text);
    }
    // The cooldown begins even if the speed falls in no band or the object has no audio source.
    IsColide = true;
    StartCoroutine(Cooldown());
    if (auto sound = ImpactSoundFor(m); sound && source) {
        source->pitch = sound->pitch;
        source->volume = sound->volume;
        source->Play();
    }
}

engine::Routine TyreSound::Cooldown() {
    co_await engine::WaitForSeconds(1.0f);
    IsColide = false;
}

}
