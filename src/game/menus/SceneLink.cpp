/*
 * Leaves a menu for the scene numbered SceneNo, by one of two button methods. Both restore normal
 * speed and clear the stored checkpoint before they ask for the scene, so neither a changed time
 * scale nor an old checkpoint is carried along.
 */
#include "game/menus/SceneLink.h"

#include "engine/core/Log.h"
#include "game/run/LevelManager.h"
#include "game/state/PrefKeys.h"

#include <string>

namespace game {

void SceneLink::Describe(engine::TypeBuilder<SceneLink>& type) {
    type.Field("SceneNo", &SceneLink::SceneNo)
        .Method("LoadScreen", &SceneLink::LoadScreen)
        .Method("LoadNow", &SceneLink::LoadNow);
}

void SceneLink::LoadScreen() {
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    // The early return keeps the scene from being requested a second time by the direct load
    // below.
    if (LevelManager::Instanse) {
        LevelManager::Instanse->LoadScreen(SceneNo);
        return;
    }
    engine::Log::Warning("SceneLink: no loading screen (LevelManager); loading scene " +
                         std::to_string(SceneNo) + " at once");
    engine().scenes().LoadScene(SceneNo);
}

void SceneLink::LoadNow() {
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    engine().scenes().LoadScene(SceneNo);
}

}
