#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the level-run and scene-flow components by the names scene files use: "GameManage",
/// "TimerController", "SceneLoad", "LevelManager", "Load", "MainLoad" and "ActiveSwitch".
void RegisterRunComponents(engine::ComponentRegistry& registry);

}
