#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Stands in for the tutorial until it is built: its button marks the tutorial done in the save record and
/// goes on as the tutorial's own skip does.
class TutorialSkip : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TutorialSkip>& type);
    void Skip();
};

}
