#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Joint.h"

namespace engine {

/// Lets the two bodies turn about `axis` through `anchor` only.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    /// Degrees of this body's turn relative to the connected body, from the rest.
    JointLimits limits;

    static void Describe(TypeBuilder<HingeJoint>& type);
    /// Degrees from the rest; 0 while the joint is not made.
    float angle() const;

protected:
    bool Reshaped() const override;
    void Remember() override;
    std::uint32_t Create(PhysicsSimulation& simulation, std::uint32_t owner, std::uint32_t connected,
                         const Vector3& scaledAnchor) override;

private:
    bool m_madeUseLimits = false;
    JointLimits m_madeLimits;
};

}
