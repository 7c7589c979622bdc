#pragma once

#include "engine/core/Engine.h"

#include <memory>

namespace engine {
class Animator;
class AsyncOperation;
}
namespace engine::ui {
class Slider;
}

namespace game {

/// The loading screen: one instance for the whole run of the application, kept across scene loads. It loads
/// a scene in the background while the current one stays on screen, shows the progress, fades to the new
/// scene with its Animator's triggers "Fade" and "FadeOut", and lets the new scene in.
class LevelManager : public engine::Component {
public:
    /// The live manager; null until the first is created.
    static inline LevelManager* Instanse = nullptr;

    static void Describe(engine::TypeBuilder<LevelManager>& type);

    /// The loading canvas, activated when a transition starts.
    engine::Ref<engine::GameObject> LoaderCavvas;
    /// 0..1, the background load's progress.
    engine::Ref<engine::ui::Slider> progressBar;
    /// The loading panel; while it is active a transition lasts at least 3.3 s, else at least 1.3 s.
    engine::Ref<engine::GameObject> Loader;
    /// The spinner, shown for the last part of a transition with the panel.
    engine::Ref<engine::GameObject> CircleLoading;
    /// The manager's own fades ("Fade", "FadeOut"); its object's Animator when left empty.
    engine::Ref<engine::Animator> anim;
    /// The fade to the new scene has begun in the current transition.
    bool isFade = false;
    /// The background load is as far as it goes before activation.
    bool isDone = false;

    /// Activates LoaderCavvas and starts the loading routine for scene `SceneNo`; a level goes through the
    /// level road rule (RouteIntoLevel) at this moment. Ignored (logged) while a transition is still running,
    /// so a double tap loads once.
    void LoadScreen(int SceneNo);
    /// A transition is running.
    bool isLoading() const;
    /// The live manager runs a transition: the scene on screen is being left and takes no more orders.
    static bool TransitionRunning();
    void FadeIn();
    void FadeOut();

    /// The loading routine. Its waits are in scaled time; while the time scale is 0 they count real time
    /// instead, so that a transition started in a frozen game still completes.
    engine::Routine LoadingRoutine(int sceneNo);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Waits seconds of scaled time, counting real time for the frames in which the time scale is 0.
    engine::WaitUntil Wait(float seconds) const;

    /// The loading canvas (its cover fills the screen) takes every touch while a transition runs, so none
    /// reaches the scene being left.
    void BlockTouches(bool block);

    engine::RoutineId m_routine;
    bool m_removed = false;
};

}
