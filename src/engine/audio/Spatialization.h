#pragma once

#include "engine/core/Math.h"

namespace engine {

/// What a source's place does to its sound for a listener.
struct Spatialization {
    /// 0..1, multiplies the source's volume.
    float attenuation = 1.0f;
    /// Where the sound comes from in the listener's frame (+x right, +y up, +z ahead), unit length; zero
    /// for a sound without direction.
    Vector3 direction{0.0f};
};

/// Linear roll-off: 1 up to `minDistance`, falling in a straight line to 0 at `maxDistance` (metres).
float LinearRolloff(float distance, float minDistance, float maxDistance);

/// `spatialBlend` 0 is a plain 2D sound (full volume, no direction), 1 a 3D one (linear roll-off, the
/// direction to the source); values between blend the two.
Spatialization Spatialize(const Vector3& sourcePosition, const Vector3& listenerPosition,
                          const Quaternion& listenerRotation, float spatialBlend, float minDistance,
                          float maxDistance);

} // namespace engine
