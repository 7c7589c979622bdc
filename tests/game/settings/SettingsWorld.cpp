/*
 * Drives the settings panels of a headless game through the same taps a player makes. A test opens
 * a scene first, then walks from its settings button to the graphics menu, and from there picks
 * entries or flips switches. Each helper runs the frames its taps need, so the result can be read
 * as soon as it returns. Helpers that miss their target throw, which the test framework reports as
 * a failure of the running test.
 */
#include "SettingsWorld.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiSystem.h"
#include "game/state/DataStore.h"
#include "game/state/SaveData.h"

#include <stdexcept>

void SettingsWorld::Open(int buildIndex) {
    LoadScene(buildIndex);
    Step(2);
}

void SettingsWorld::OpenSettingsPanel() {
    Click("Canvas/SettingsBt");
    if (!Shown("Canvas/Settings/SettingsPanel")) {
        throw std::runtime_error("the settings button did not open the settings panel");
    }
}

// Walks the whole way from the scene's settings button, so callers load the home scene before they
// call it.
void SettingsWorld::OpenGraphicsMenu() {
    OpenSettingsPanel();
    Click("Canvas/Settings/SettingsPanel/Card/GraphicsBt");
    if (!Shown("Canvas/Settings/GraphicsPanel")) {
        throw std::runtime_error("GRAPHICS did not open the graphics menu");
    }
}

void SettingsWorld::Pick(const std::string& dropdownPath, int index) {
    Click(dropdownPath);
    auto& dropdown = ComponentOf<engine::ui::Dropdown>(dropdownPath);
    if (!dropdown.isExpanded()) {
        throw std::runtime_error("'" + dropdownPath + "' did not open its list");
    }
    auto* ui = engine->GetSubsystem<engine::ui::UiSystem>();
    const engine::ui::UiTree& tree = ui->tree();
    // The list's place is worked out only after the tap has opened it; the entry's rectangle is
    // then taken from the list's.
    const int node = tree.Find(&dropdown.gameObject());
    const engine::ui::Rect list = engine::ui::PointerRouter::PopupRect(dropdown, node, tree);
    const engine::ui::Rect item = dropdown.ItemRect(list, index);
    const int canvas = tree.nodes()[static_cast<std::size_t>(node)].canvas;
    // Canvas space to screen pixels from the top-left, then to the input's bottom-left origin.
    const engine::Vector2 topLeft = engine::ui::Apply(tree.CanvasToScreen(canvas), item.center());
    // The two origins differ only in y: on a screen 720 high, a point 200 below the top is 520
    // above the bottom.
    const engine::Vector2 point{topLeft.x, tree.screenPixels().y - topLeft.y};
    // Press and release pass the same 90, which makes them one finger's tap, and a frame runs
    // between them so that the interface sees both.
    engine->input().TouchDown(90, point);
    Step(1);
    engine->input().TouchUp(90, point);
    Step(1);
}

void SettingsWorld::Flip(const std::string& toggleName) {
    Click(std::string(kGraphics) + toggleName + "Row/" + toggleName);
    Step(1);
}

engine::GameObject& SettingsWorld::Any(const std::string& path) {
    engine::Scene* scene = engine->scenes().activeScene();
    engine::GameObject* found = scene ? scene->Find(path) : nullptr;
    if (!found) {
        throw std::runtime_error("no object '" + path + "' in the active scene");
    }
    return *found;
}

engine::Renderer& SettingsWorld::renderer() {
    return *engine->GetSubsystem<engine::Renderer>();
}

void SettingsWorld::WriteTutorialDoneRecord() {
    engine->CreateGameObject("DataStore").AddComponent<game::DataStore>();
    // Set after the store has been added, because a new store loads the record itself and would
    // replace these values.
    game::DataStore::saveData = game::SaveData{};
    game::DataStore::saveData.isTutorialComplete = true;
    if (!game::DataStore::Save()) {
        throw std::runtime_error("the record could not be written");
    }
}
