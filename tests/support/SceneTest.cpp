#include "SceneTest.h"

#include "ClassWideState.h"

#include "app/GameSetup.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"
#include "engine/ui/UiSystem.h"
#include "game/rewards/DailyRewardsCore.h"
#include "game/services/OrvaneNotifications.h"
#include "sdk/net/HttpClient.h"

#include <stdexcept>

namespace testing_support {

SceneTest::SceneTest() {
    ResetClassWideState();
    // Scenes never reach the internet or the desktop from a test; a test may point them elsewhere.
    game::DailyRewardsCore::SetHttpClient(sdk::net::MakeOfflineHttpClient());
    // Both services are set on classes, not on the engine, so RestartGame keeps whatever a test
    // puts in their place.
    game::OrvaneNotifications::SetService(std::make_shared<sdk::notifications::FakeNotificationService>());
    RestartGame();
}

std::unique_ptr<engine::Engine> MakeHeadlessGame(const std::filesystem::path& dataDir,
                                                 const std::filesystem::path& assetsDir, std::uint64_t seed) {
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = assetsDir;
    config.headless = true;
    config.seed = seed;
    auto game = std::make_unique<engine::Engine>(config);
    app::RegisterComponents(game->registry());
    app::AddSubsystems(*game);
    return game;
}

void SceneTest::RestartGame() {
    // Destroyed first, since assigning over it would build the new engine while the old one still
    // had the same data folder. Fingers held down in the old game mean nothing to the new one.
    engine.reset();
    m_fingers.clear();
    engine = MakeHeadlessGame(dataDir.path(), assetsDir, 1);
}

SceneTest::~SceneTest() {
    // The engine goes before the reset, so anything its teardown leaves in the class-wide state is
    // cleared too.
    engine.reset();
    ResetClassWideState();
}

void SceneTest::LoadScene(int buildIndex) {
    engine->scenes().LoadScene(buildIndex);
    Step(1);
}

void SceneTest::Step(int frames) {
    engine->RunFrames(frames);
}

void SceneTest::Simulate(double seconds) {
    // The small allowance absorbs rounding: ten frames of 0.1 s can add up to just under 1.0,
    // which would otherwise cost an eleventh frame.
    const double end = engine->time().unscaledTime() + seconds - 1e-9;
    while (engine->time().unscaledTime() < end) {
        Step(1);
    }
}

engine::GameObject& SceneTest::Object(const std::string& nameOrPath) {
    engine::GameObject* found = engine->Find(nameOrPath);
    if (!found) {
        throw std::runtime_error("no active object '" + nameOrPath + "'");
    }
    return *found;
}

engine::Vector2 SceneTest::ScreenPointOf(const std::string& objectName) {
    auto* ui = engine->GetSubsystem<engine::ui::UiSystem>();
    // A missing UI subsystem ends in the same exception as an object without a layout.
    auto centre = ui ? ui->ScreenCenter(Object(objectName)) : std::nullopt;
    if (!centre) {
        throw std::runtime_error("'" + objectName + "' is not laid out on screen");
    }
    return *centre;
}

void SceneTest::Press(const std::string& objectName) {
    const engine::Vector2 point = ScreenPointOf(objectName);
    const int finger = m_nextFinger++;
    m_fingers[objectName] = finger;
    engine->input().TouchDown(finger, point);
    Step(1);
}

void SceneTest::Release(const std::string& objectName) {
    auto it = m_fingers.find(objectName);
    if (it == m_fingers.end()) {
        throw std::runtime_error("'" + objectName + "' was not pressed");
    }
    // The press may have removed or hidden the object; the finger is still lifted, at the zero
    // point.
    engine::Vector2 point{0.0f};
    if (auto* ui = engine->GetSubsystem<engine::ui::UiSystem>()) {
        if (engine::GameObject* object = engine->Find(objectName)) {
            point = ui->ScreenCenter(*object).value_or(point);
        }
    }
    engine->input().TouchUp(it->second, point);
    // Forgetting the finger makes a second Release without a new Press throw.
    m_fingers.erase(it);
    Step(1);
}

void SceneTest::Click(const std::string& objectName) {
    Press(objectName);
    Release(objectName);
}

game::SaveData SceneTest::TutorialDoneRecord(bool ownEveryVehicle) {
    game::SaveData record;
    record.isTutorialComplete = true;
    record.isVespaUnLock = record.isGhostRiderUnlock = record.isBatmanUnlock = ownEveryVehicle;
    return record;
}

bool SceneTest::PrepareLevelStart(const game::SaveData& record, int level, int vehicle, int checkpoint) {
    // A failed save does not stop the rest of the setup; the result is only handed back at the
    // end. The reset must come before the record is assigned, as it would wipe it.
    const bool saved = game::SaveStore(dataDir.path() / "Models.bin").Save(record);
    ResetClassWideState();
    // A store kept from the previous scene holds its record in memory, as the game does.
    game::DataStore::saveData = record;
    prefs().SetInt(game::prefs::kCurrentLevel, level);
    prefs().SetInt(game::prefs::kCurrentVehicle, vehicle);
    prefs().SetInt(game::prefs::kCheckpoint, checkpoint);
    return saved;
}

}
