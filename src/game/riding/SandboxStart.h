#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Starts the run at once in a riding sandbox, where no countdown runs.
class SandboxStart : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SandboxStart>& /*type*/) {}

protected:
    void Awake() override;
};

}
