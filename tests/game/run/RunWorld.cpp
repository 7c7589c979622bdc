/*
 * Builds the headless engine the run tests share and implements the helpers that drive it. The
 * constructor clears class-wide state, registers the component types, adds the subsystems and
 * reads the test build list, so a test can then call StartGame and load a scene. Time moves only
 * when frames are run, and the other helpers that advance it go through Frames. Lookups start at
 * the object tagged Canvas and throw when something is missing, which ends the test with a
 * readable message.
 */
#include "RunWorld.h"

#include "ClassWideState.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoPlayer.h"
#include "game/ghosts/ReplayComponents.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/RunComponents.h"
#include "game/run/SceneLoad.h"
#include "game/settings/SettingsComponents.h"
#include "game/state/DataStore.h"

#include <cmath>
#include <stdexcept>

namespace {

void ClearRunState() {
    testing_support::ResetClassWideState();
}

}

RunWorld::RunWorld() {
    ClearRunState();
    engine::EngineConfig config;
    config.dataDir = dataDir.path();
    config.assetsDir = testing_support::AssetsDir();
    config.headless = true;
    // A fixed seed makes the engine's random draws repeat from run to run.
    config.seed = 7;
    engine = std::make_unique<engine::Engine>(config);
    // Component types are registered before any scene is loaded, because scene data names its
    // components by type.
    engine::RegisterAnimComponents(engine->registry());
    engine::RegisterAudioComponents(engine->registry());
    engine::ui::RegisterUiComponents(engine->registry());
    engine::RegisterVideoComponents(engine->registry());
    game::RegisterStateComponents(engine->registry());
    game::RegisterRunComponents(engine->registry());
    // The level interface carries the settings panel and the scene settings.
    engine::RegisterRenderComponents(engine->registry());
    game::RegisterSettingsComponents(engine->registry());
    // The result panels watch their run again.
    game::RegisterReplayComponents(engine->registry());
    engine->AddSubsystem<engine::TweenSystem>(*engine);
    engine->AddSubsystem<engine::AudioSystem>(*engine);
    engine->AddSubsystem<engine::ui::UiSystem>(*engine);
    engine->application().SetScreenSize(1920, 1080);
    engine->application().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // ASSERT cannot be used in a constructor, so a build list that fails to load is recorded as a
    // failure and the test goes on.
    EXPECT_TRUE(engine->scenes().ReadBuildSettings(testing_support::TestDataDir() / "run"));
}

RunWorld::~RunWorld() {
    // The engine goes first, while the other members still exist, so that nothing its components
    // do on destruction can write to the class-wide state after it is cleared.
    engine.reset();
    ClearRunState();
}

void RunWorld::StartGame(bool tutorialComplete) {
    engine->CreateGameObject("DataStore").AddComponent<game::DataStore>();
    game::DataStore::saveData.isTutorialComplete = tutorialComplete;
    // Saved, so that a scene holding a store of its own (the start-up scene) reloads the same record.
    game::DataStore::Save();
}

void RunWorld::LoadLevel(int level) {
    // The preference is written before the load, so that the level's components find the right
    // number when they start.
    engine->preferences().SetInt("CurrentLevel", level);
    LoadScene(level);
}

void RunWorld::LoadScene(int buildIndex) {
    engine->scenes().LoadScene(buildIndex);
    Frames(1);
}

void RunWorld::Frames(int frames) {
    engine->RunFrames(frames);
}

void RunWorld::Seconds(double seconds) {
    // Rounds to the nearest frame: 1.0 s runs 60 frames, 0.01 s runs one and 0.005 s runs none.
    Frames(static_cast<int>(std::lround(seconds * 60.0)));
}

// The condition is tested before the first frame, so one that already holds gives 0. Callers
// therefore check for a result of at least 0, not above it. The limit is in unscaled time and can
// be passed by about a frame before -1 is returned.
double RunWorld::SecondsUntil(const std::function<bool()>& done, double limit) {
    const double start = engine->time().unscaledTime();
    while (!done()) {
        if (engine->time().unscaledTime() - start > limit) {
            return -1.0;
        }
        Frames(1);
    }
    return engine->time().unscaledTime() - start;
}

engine::GameObject& RunWorld::Ui(const std::string& path) {
    engine::GameObject* canvas = engine->FindWithTag("Canvas");
    engine::GameObject* found = canvas ? canvas->FindChild(path) : nullptr;
    if (!found) {
        throw std::runtime_error("no interface object '" + path + "'");
    }
    return *found;
}

const std::string& RunWorld::LabelOf(const std::string& path) {
    auto* text = Ui(path).GetComponent<engine::ui::Text>();
    if (!text) {
        throw std::runtime_error("'" + path + "' has no text");
    }
    // The reference points into the component, so it must not be used after the scene that holds
    // the label is gone.
    return text->text;
}

game::GameManage& RunWorld::Manage() {
    engine::GameObject* canvas = engine->FindWithTag("Canvas");
    auto* manage = canvas ? canvas->GetComponent<game::GameManage>() : nullptr;
    if (!manage) {
        throw std::runtime_error("no GameManage on the object tagged Canvas");
    }
    return *manage;
}

game::SceneLoad& RunWorld::Flow() {
    engine::GameObject* canvas = engine->FindWithTag("Canvas");
    auto* flow = canvas ? canvas->GetComponent<game::SceneLoad>() : nullptr;
    if (!flow) {
        throw std::runtime_error("no SceneLoad on the object tagged Canvas");
    }
    return *flow;
}

// A tap takes three frames: layout, finger down, finger up. Whatever the button starts may already
// have replaced the scene on return, so references taken earlier can be dangling.
void RunWorld::Tap(const std::string& path) {
    engine::GameObject& object = Ui(path);
    auto* ui = engine->GetSubsystem<engine::ui::UiSystem>();
    Frames(1); // lays out objects shown since the last frame
    const auto centre = ui->ScreenCenter(object);
    if (!centre) {
        throw std::runtime_error("'" + path + "' is not laid out on screen");
    }
    // Each tap uses a new finger number, so it cannot be taken for the continuation of an earlier
    // touch.
    const int finger = m_nextFinger++;
    engine->input().TouchDown(finger, *centre);
    Frames(1);
    engine->input().TouchUp(finger, *centre);
    Frames(1);
}

int RunWorld::ActiveBuildIndex() const {
    return engine->scenes().activeScene()->buildIndex();
}
