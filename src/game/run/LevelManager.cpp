/*
 * Runs a move between scenes as one coroutine on a single instance that survives scene loads.
 * LoadScreen shows the canvas, blocks touches, passes the scene number through RouteIntoLevel and
 * starts LoadingRoutine, which holds the loaded scene back while the fade plays. The routine's id
 * in m_routine is the shared state: isLoading and TransitionRunning ask the engine whether it
 * still runs, and a further request is refused until it ends.
 */
#include "game/run/LevelManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/run/LevelRoute.h"
#include "game/run/OptionalRefs.h"

namespace game {

namespace {

/// The background load reports this once everything but the activation is done.
constexpr float kLoadedProgress = 0.9f;
/// With the panel up, the fade to the new scene begins once the load is this far.
constexpr float kFadeProgress = 0.85f;

}

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& type) {
    type.Field("LoaderCavvas", &LevelManager::LoaderCavvas)
        .Field("progressBar", &LevelManager::progressBar)
        .Field("Loader", &LevelManager::Loader)
        .Field("CircleLoading", &LevelManager::CircleLoading)
        .Field("anim", &LevelManager::anim)
        .Method("LoadScreen", &LevelManager::LoadScreen)
        .Method("FadeIn", &LevelManager::FadeIn)
        .Method("FadeOut", &LevelManager::FadeOut);
}

void LevelManager::Awake() {
    if (Instanse && Instanse != this) {
        // A scene loaded again brings its own copy; the first one stays in charge.
        m_removed = true;
        engine().Destroy(gameObject());
        return;
    }
    Instanse = this;
    engine().DontDestroyOnLoad(gameObject());
    if (!anim) {
        anim = GetComponent<engine::Animator>();
    }
}

void LevelManager::OnDestroy() {
    // A removed duplicate is destroyed too, and it must not clear the pointer to the instance in
    // charge.
    if (Instanse == this) {
        Instanse = nullptr;
    }
}

void LevelManager::LoadScreen(int SceneNo) {
    if (m_removed) {
        return;
    }
    if (isLoading()) {
        engine::Log::Warning("LevelManager: scene " + std::to_string(SceneNo) +
                             " asked for while a transition is running; ignored");
        return;
    }
    SetObjectActive(LoaderCavvas, true);
    BlockTouches(true);
    m_routine = StartCoroutine(LoadingRoutine(RouteIntoLevel(engine(), SceneNo, "LevelManager")));
}

bool LevelManager::isLoading() const {
    return engine().routines().IsRunning(m_routine);
}

bool LevelManager::TransitionRunning() {
    return Instanse && Instanse->isLoading();
}

void LevelManager::FadeIn() {
    SetAnimatorTrigger(anim, "Fade");
}

void LevelManager::FadeOut() {
    SetAnimatorTrigger(anim, "FadeOut");
}

engine::WaitUntil LevelManager::Wait(float seconds) const {
    // The total is shared, so copies of the predicate add to one count. At time scale 0 deltaTime
    // stays 0 and the wait would never end, hence the unscaled time.
    auto waited = std::make_shared<double>(0.0);
    const engine::Time* time = &engine().time();
    return engine::WaitUntil([waited, time, seconds] {
        *waited += time->timeScale() > 0.0f ? time->deltaTime() : time->unscaledDeltaTime();
        return *waited >= seconds;
    });
}

engine::Routine LevelManager::LoadingRoutine(int sceneNo) {
    std::shared_ptr<engine::AsyncOperation> load = engine().scenes().LoadSceneAsync(sceneNo);
    // With activation held back the load itself does not finish; the member isDone, set at
    // progress 0.9, is what ends the loop.
    load->allowSceneActivation = false;
    isFade = false;
    isDone = false;
    while (true) {
        if (load->isDone() || isDone) {
            co_await Wait(1.0f);
            break;
        }
        if (Loader && Loader->activeInHierarchy()) {
            // At progress 0.87 the panel stays 2 s more before the fade starts, and isFade keeps
            // this from happening twice. With 1 s at the loop's end and 0.3 s after activation
            // that adds up to 3.3 s.
            if (load->progress() >= kFadeProgress && !isFade) {
                co_await Wait(2.0f);
                isFade = true;
                SetObjectActive(CircleLoading, true);
                FadeIn();
            }
        } else if (!isFade) {
            isFade = true;
            FadeIn();
        }
        if (load->progress() >= kLoadedProgress) {
            isDone = true;
        }
        if (progressBar) {
            progressBar->SetValue(load->progress());
        }
        co_await engine::NextFrame();
    }
    load->allowSceneActivation = true;
    co_await Wait(0.3f);
    FadeOut();
    // LoaderCavvas itself is left active here, which is why its touch blocking has to be released
    // separately.
    SetObjectActive(Loader, false);
    // The new scene is live from here on, while the cover still fades out over it.
    BlockTouches(false);
}

void LevelManager::BlockTouches(bool block) {
    if (!LoaderCavvas) {
        return;
    }
    auto* group = LoaderCavvas->GetComponent<engine::ui::CanvasGroup>();
    if (!group) {
        group = LoaderCavvas->AddComponent<engine::ui::CanvasGroup>();
    }
    group->SetBlocksRaycasts(block);
}

}
