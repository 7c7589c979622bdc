#pragma once

#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

/// Notices whether an object's world placement may have changed since it was recorded, by comparing the
/// local values of the object and every parent: far cheaper than working out the world placement.
class TransformWatch {
public:
    void Record(const GameObject& object);
    /// True when the object, a parent, or the chain of parents differs from the record.
    bool Changed(const GameObject& object) const;

private:
    struct Link {
        const GameObject* object;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> m_chain;
};

}
