#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Matrices of one view. World space follows the scenes' convention: a camera looking along its +z with
/// +y up sees +x on the right, so the view matrix mirrors z into GL's view space.
struct ViewSetup {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

/// Six planes (x, y, z, d), normals pointing inwards.
struct Frustum {
    Vector4 planes[6];
    static Frustum FromMatrix(const Matrix4& viewProjection);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Vector3& min, const Vector3& max) const;
};

class CameraMath {
public:
    /// `fieldOfView` is vertical, in degrees; near and far in metres.
    static ViewSetup Setup(const Vector3& position, const Quaternion& rotation, float fieldOfView, float aspect,
                           float nearClip, float farClip);
    /// World-space box of a local box under a matrix.
    static void TransformBounds(const Matrix4& m, const Vector3& min, const Vector3& max, Vector3& outMin,
                                Vector3& outMax);
    /// Screen pixels (origin bottom-left) and, in z, metres in front of the camera.
    static Vector3 WorldToScreen(const ViewSetup& view, const Vector3& world, float width, float height);
    /// The world point at screen pixel (x, y) and `z` metres in front of the camera.
    static Vector3 ScreenToWorld(const ViewSetup& view, const Vector3& screen, float width, float height);
};

}
