#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

/// Rotation from Euler angles in degrees, applied z first, then x, then y (about the parent's axes).
Quaternion QuaternionFromEuler(const Vector3& degrees);

/// Euler angles in degrees of a rotation, each in [0, 360); the inverse of QuaternionFromEuler.
Vector3 EulerFromQuaternion(const Quaternion& rotation);

/// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

/// Shortest signed difference from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}
