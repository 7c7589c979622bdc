#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Placement of a scene object relative to its parent. World values are derived through the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }
    /// The parent's transform, or null for a root object.
    Transform* parent() const;

    /// World-space position, in metres.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position) { m_localPosition = position; }

    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { m_localRotation = glm::normalize(rotation); }

    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return EulerFromQuaternion(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { m_localRotation = QuaternionFromEuler(degrees); }

    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale) { m_localScale = scale; }
    /// Product of the scales up the hierarchy (ignores skew).
    Vector3 lossyScale() const;

    /// Unit axes of the world rotation: +z, +y and +x.
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

    Matrix4 localMatrix() const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return glm::inverse(rotation()) * world;
    }

    /// Moves by a world-space offset, in metres.
    void Translate(const Vector3& offset) { SetPosition(position() + offset); }
    /// Rotates about the object's own axes by Euler angles in degrees.
    void Rotate(const Vector3& degrees) { SetLocalRotation(m_localRotation * QuaternionFromEuler(degrees)); }
    /// Turns +z towards a world point, keeping +y as close to `worldUp` as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

private:
    GameObject& m_owner;
    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_localScale{1.0f};
};

}
