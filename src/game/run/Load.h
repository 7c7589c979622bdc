#pragma once

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class VideoPlayer;
}

namespace game {

/// The start-up scene: counts the launch in "TotalRun", plays the intro video and, at its end, shows the
/// loading picture and goes home through the loading screen.
class Load : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Load>& type);

    /// The intro video; its end calls CheckOver.
    engine::Ref<engine::VideoPlayer> vid;
    engine::Ref<engine::GameObject> Video;
    engine::Ref<engine::GameObject> Canvas;
    engine::Ref<engine::GameObject> Img;
    engine::Ref<engine::GameObject> LoadingBar;
    /// Disabled until the video ends.
    engine::Ref<engine::Animator> Anim;
    /// The video's end has been handled.
    bool isVideoEnd = false;

    /// The video reached its end: acts once, then goes home.
    void CheckOver();
    /// Loading screen to the home scene.
    void LoadScene();

protected:
    void Start() override;
};

}
