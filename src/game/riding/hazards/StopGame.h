#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Holds the time scale at 0 while `isStop`, else at 1, over any other writer.
class StopGame : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StopGame>& type);

    bool isStop = false;

protected:
    void Update() override { Write(); }
    // Again after every Update and routine of the frame, so that no other writer's value reaches the next
    // frame's clock.
    void LateUpdate() override { Write(); }

private:
    void Write();
};

}
