/*
 * Leads from the intro video to the home scene. Start hooks CheckOver to the video's end, or calls
 * it directly when there is no video, and CheckOver swaps the video for the loading picture before
 * LoadScene asks LevelManager for the transition.
 */
#include "game/run/Load.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"
#include "game/run/LevelManager.h"
#include "game/run/OptionalRefs.h"
#include "game/run/SceneLoad.h"
#include "game/state/PrefKeys.h"

namespace game {

void Load::Describe(engine::TypeBuilder<Load>& type) {
    type.Field("vid", &Load::vid)
        .Field("Video", &Load::Video)
        .Field("Canvas", &Load::Canvas)
        .Field("Img", &Load::Img)
        .Field("LoadingBar", &Load::LoadingBar)
        .Field("Anim", &Load::Anim)
        .Method("CheckOver", &Load::CheckOver)
        .Method("LoadScene", &Load::LoadScene);
}

void Load::Start() {
    isVideoEnd = false;
    if (vid) {
        // The listener may outlive this component, so it checks the lifetime token before touching
        // `this`.
        vid->loopPointReached.AddListener([this, alive = lifetime()] {
            if (!alive.expired()) {
                CheckOver();
            }
        });
    } else {
        engine::Log::Warning("Load: no intro video (vid) to wait for; going home at once");
        CheckOver();
    }
    // A first launch reads the default 0 and stores 1.
    engine::Preferences& preferences = engine().preferences();
    preferences.SetInt(prefs::kTotalRun, preferences.GetInt(prefs::kTotalRun, 0) + 1);
}

void Load::CheckOver() {
    // The end event can come again if the video loops; only the first one starts the load.
    if (isVideoEnd) {
        return;
    }
    isVideoEnd = true;
    SetObjectActive(Img, true);
    SetObjectActive(LoadingBar, true);
    SetObjectActive(Video, false);
    SetObjectActive(Canvas, true);
    if (Anim) {
        Anim->SetEnabled(true);
    }
    LoadScene();
}

void Load::LoadScene() {
    if (LevelManager::Instanse) {
        LevelManager::Instanse->LoadScreen(SceneLoad::kHomeScene);
        return;
    }
    engine::Log::Warning("Load: no loading screen (LevelManager); loading the home scene at once");
    engine().scenes().LoadScene(SceneLoad::kHomeScene);
}

}
