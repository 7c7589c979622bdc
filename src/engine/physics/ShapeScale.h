#pragma once

// Private to engine_physics: how the colliders apply their object's scale.

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::shape_scale {

/// The object's scale up the hierarchy, made positive.
inline Vector3 Of(const Transform& transform) {
    return glm::abs(transform.lossyScale());
}

/// The larger of the two scale factors across `direction`.
inline float Across(const Vector3& scale, int direction) {
    const int d = std::clamp(direction, 0, 2);
    return std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
}

}
