#pragma once

#include "engine/core/Engine.h"

namespace game {

/// On the rider's body part tagged "MainBody": decides how a run ends.
class BodyTrigger : public engine::Component {
public:
    /// The run has reached the finish volume; class-wide, reset when a rider body starts.
    static inline bool finish = false;
};

}
