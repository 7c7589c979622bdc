/*
 * Ties the run's component classes to the string names under which the engine's registry knows
 * them. Scene files refer to these strings, so changing one here breaks the scenes that use it,
 * while a class can be renamed as long as its string stays. A new run component needs its own line
 * here before scene files can name it.
 */
#include "game/run/RunComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/run/ActiveSwitch.h"
#include "game/run/GameManage.h"
#include "game/run/LevelManager.h"
#include "game/run/Load.h"
#include "game/run/MainLoad.h"
#include "game/run/SceneLoad.h"
#include "game/run/PromptKeyHints.h"
#include "game/run/TimerController.h"
#include "game/run/TouchControlsReveal.h"
#include "game/run/Tutorial.h"

namespace game {

void RegisterRunComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManage>("GameManage");
    registry.Register<TimerController>("TimerController");
    registry.Register<SceneLoad>("SceneLoad");
    registry.Register<LevelManager>("LevelManager");
    registry.Register<Load>("Load");
    registry.Register<MainLoad>("MainLoad");
    registry.Register<ActiveSwitch>("ActiveSwitch");
    registry.Register<Tutorial>("Tutorial");
    registry.Register<PromptKeyHints>("PromptKeyHints");
    registry.Register<TouchControlsReveal>("TouchControlsReveal");
}

}
