/*
 * Starts and drives the whole game for the menu tests. The constructor and Restart both end in
 * Prepare, which resets class-wide state, makes sure the menu components are registered and fixes
 * the screen size. A test then normally saves a record, opens a scene by build index and looks
 * objects up by path.
 */
#include "MenusWorld.h"

#include "ClassWideState.h"

#include "engine/ui/Text.h"
#include "game/menus/MenusComponents.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/SaveStore.h"

#include <stdexcept>

namespace {

void ClearRunState() {
    testing_support::ResetClassWideState();
}

}

MenusWorld::MenusWorld() {
    Prepare();
}

void MenusWorld::Restart() {
    RestartGame();
    Prepare();
}

void MenusWorld::Prepare() {
    ClearRunState();
    // Until the app registers the menus itself.
    if (!engine->registry().Find("VehicleSelection")) {
        game::RegisterMenusComponents(engine->registry());
    }
    engine->application().SetScreenSize(1920, 1080);
}

MenusWorld::~MenusWorld() {
    // The engine goes first, so that anything its teardown writes to class-wide state is cleared
    // as well.
    engine.reset();
    ClearRunState();
}

game::SaveData MenusWorld::TutorialDoneRecord() {
    game::SaveData record;
    record.isTutorialComplete = true;
    return record;
}

void MenusWorld::StartGame(const game::SaveData& record) {
    engine->CreateGameObject("DataStore").AddComponent<game::DataStore>();
    game::DataStore::saveData = record;
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(game::DataStore::Save());
}

void MenusWorld::Open(int buildIndex) {
    LoadScene(buildIndex);
    Step(1);
}

engine::GameObject& MenusWorld::Any(const std::string& path) {
    engine::Scene* scene = engine->scenes().activeScene();
    engine::GameObject* found = scene ? scene->Find(path) : nullptr;
    if (!found) {
        throw std::runtime_error("no object '" + path + "' in the active scene");
    }
    return *found;
}

const std::string& MenusWorld::LabelOf(const std::string& path) {
    return On<engine::ui::Text>(path).text;
}

bool MenusWorld::Shown(const std::string& path) {
    return Any(path).activeInHierarchy();
}

int MenusWorld::ActiveBuildIndex() const {
    const engine::Scene* scene = engine->scenes().activeScene();
    return scene ? scene->buildIndex() : -1;
}

// The condition is checked before the first frame, so one that already holds gives 0. Unscaled
// time keeps the limit working at time scale 0. The last frame may carry the result slightly past
// the limit.
double MenusWorld::SecondsUntil(const std::function<bool()>& done, double limit) {
    const double start = engine->time().unscaledTime();
    while (!done()) {
        if (engine->time().unscaledTime() - start > limit) {
            return -1.0;
        }
        Step(1);
    }
    return engine->time().unscaledTime() - start;
}

game::SaveData MenusWorld::SavedRecord() {
    // Reads the file through a separate store, so changes made only in memory do not show.
    return game::SaveStore(engine->application().persistentDataPath() / game::DataStore::identifier).Load();
}
