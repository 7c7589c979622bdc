/*
 * Builds view and projection matrices, extracts culling planes from them, and maps points between
 * world and screen. Setup produces the ViewSetup that both screen conversions take, and its
 * combined matrix is the kind of input Frustum::FromMatrix expects.
 */
#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ViewSetup CameraMath::Setup(const Vector3& position, const Quaternion& rotation, float fieldOfView, float aspect,
                            float nearClip, float farClip) {
    ViewSetup v;
    v.position = position;
    v.forward = rotation * Vector3(0, 0, 1);
    v.right = rotation * Vector3(1, 0, 0);
    v.up = rotation * Vector3(0, 1, 0);
    const Matrix4 world = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    // Inverting the placement puts a point 5 m ahead at z = 5; the mirror makes it -5, since GL
    // looks along -z.
    v.view = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
    // The clamps keep the projection finite: near 0.3 with far 0.1 gives a far plane of 0.31.
    const float n = std::max(nearClip, 0.001f);
    const float f = std::max(farClip, n + 0.01f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    v.projection = glm::perspective(glm::radians(fov), std::max(aspect, 0.01f), n, f);
    v.viewProjection = v.projection * v.view;
    return v;
}

Frustum Frustum::FromMatrix(const Matrix4& m) {
    Frustum f;
    // Transposing makes the matrix rows indexable. A visible point satisfies -w <= x <= w, so row
    // 3 plus row 0 is non-negative inside the left plane. The planes are not normalised: only the
    // sign of a result is meaningful, not its size as a distance.
    const glm::mat4 t = glm::transpose(m);
    f.planes[0] = t[3] + t[0];
    f.planes[1] = t[3] - t[0];
    f.planes[2] = t[3] + t[1];
    f.planes[3] = t[3] - t[1];
    f.planes[4] = t[3] + t[2];
    f.planes[5] = t[3] - t[2];
    return f;
}

bool Frustum::Intersects(const Vector3& min, const Vector3& max) const {
    for (const Vector4& p : planes) {
        // Tests the corner furthest along the inward normal; if even that is outside, the whole
        // box is. For plane (1, 0, 0, 2) and x from -5 to -3, -3 + 2 is negative, so the box is
        // rejected.
        const Vector3 positive(p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y, p.z >= 0.0f ? max.z : min.z);
        if (p.x * positive.x + p.y * positive.y + p.z * positive.z + p.w < 0.0f) {
            return false;
        }
    }
    return true;
}

void CameraMath::TransformBounds(const Matrix4& m, const Vector3& min, const Vector3& max, Vector3& outMin,
                                 Vector3& outMax) {
    const Vector3 centre = (min + max) * 0.5f;
    const Vector3 extent = (max - min) * 0.5f;
    const Vector3 c = Vector3(m * Vector4(centre, 1.0f));
    const glm::mat3 a(m);
    // Absolute values give the extent of the rotated box without visiting eight corners: extents
    // (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
    const Vector3 e = glm::abs(a[0]) * extent.x + glm::abs(a[1]) * extent.y + glm::abs(a[2]) * extent.z;
    outMin = c - e;
    outMax = c + e;
}

Vector3 CameraMath::WorldToScreen(const ViewSetup& view, const Vector3& world, float width, float height) {
    const Vector4 clip = view.viewProjection * Vector4(world, 1.0f);
    // Keeps the division finite for points level with the camera. Behind it w is negative and x
    // and y come out mirrored, so callers should check that the returned depth is positive.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vector2 ndc(clip.x / w, clip.y / w);
    const float depth = glm::dot(world - view.position, view.forward);
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, depth};
}

Vector3 CameraMath::ScreenToWorld(const ViewSetup& view, const Vector3& screen, float width, float height) {
    const Vector2 ndc(screen.x / std::max(width, 1.0f) * 2.0f - 1.0f, screen.y / std::max(height, 1.0f) * 2.0f - 1.0f);
    const Matrix4 inverse = glm::inverse(view.viewProjection);
    Vector4 farPoint = inverse * Vector4(ndc, 1.0f, 1.0f);
    farPoint /= farPoint.w;
    const Vector3 ray = glm::normalize(Vector3(farPoint) - view.position);
    const float along = glm::dot(ray, view.forward);
    // Depth is measured along forward, not along the ray, so the ray is lengthened: 60 degrees off
    // axis, along is 0.5 and a depth of 10 needs 20 metres.
    return view.position + ray * (screen.z / std::max(along, 1e-6f));
}

}
