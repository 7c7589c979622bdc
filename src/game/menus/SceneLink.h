#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A menu button's way to a scene that SceneLoad has no transition for (the unlock panel's scene): by build
/// index, through the loading screen or at once.
class SceneLink : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SceneLink>& type);

    /// Build index of the scene.
    int SceneNo = 0;

    /// Time scale 1, "Checkpoint" 0, then the loading screen to SceneNo (at once, logged, without one).
    void LoadScreen();
    /// Time scale 1, "Checkpoint" 0, then SceneNo at once.
    void LoadNow();
};

}
