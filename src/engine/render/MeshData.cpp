/*
 * Fits the local bounds to the positions; call it again after changing them.
 */
#include "engine/render/MeshData.h"

namespace engine {

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vector3(0.0f);
        return;
    }
    // Starting from zero instead would pull the origin into the box.
    boundsMin = boundsMax = positions.front();
    for (const Vector3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}
