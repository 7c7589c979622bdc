#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Joint.h"

namespace engine {

/// Each axis of the joint frame (x = `axis`, y = `secondaryAxis`) locked, limited or free; springs pull
/// the free and limited linear axes towards `targetPosition`, which may change every frame.
class ConfigurableJoint : public Joint {
public:
    /// The joint frame's y axis, in the object's local space (made square to `axis`).
    Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    /// Metres either way from the rest, for limited linear axes.
    float linearLimit = 0.0f;
    /// Degrees, for limited angular axes: x within [low, high], y and z within ±limit.
    float lowAngularXLimit = 0.0f;
    float highAngularXLimit = 0.0f;
    float angularYLimit = 0.0f;
    float angularZLimit = 0.0f;
    /// Where this body's anchor should sit relative to its rest, in the joint frame, metres.
    Vector3 targetPosition{0.0f};
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;

    static void Describe(TypeBuilder<ConfigurableJoint>& type);

protected:
    std::uint32_t Create(PhysicsSimulation& simulation, std::uint32_t owner, std::uint32_t connected,
                         const Vector3& scaledAnchor) override;
    void Refresh(PhysicsSimulation& simulation, std::uint32_t joint) override;
    bool Reshaped() const override;
    void Remember() override;

private:
    /// The fields that shape the joint, for comparing with what it was made with.
    struct Shape {
        Vector3 secondaryAxis;
        ConfigurableJointMotion motions[6];
        float limits[5];
        bool operator==(const Shape&) const = default;
    };
    Shape CurrentShape() const;

    Shape m_madeShape{};
    Vector3 m_sentTarget{0.0f};
    JointDrive m_sentDrives[3];
};

}
