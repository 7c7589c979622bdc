#include "SceneTest.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

/// Every label of every loaded scene, shown or not.
std::set<std::string> Labels(engine::Engine& engine) {
    std::set<std::string> out;
    for (engine::Scene* scene : engine.scenes().loadedScenes()) {
        for (const auto& root : scene->roots()) {
            for (engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(true)) {
                out.insert(text->text);
            }
        }
    }
    return out;
}

class VehicleNamesTest : public testing_support::SceneTest {};

// One display name per vehicle on every screen that names them: the showroom, the map, the quick map, the
// unlock cards and a level's panels.
TEST_F(VehicleNamesTest, EachVehicleHasOneNameOnEveryScreen) {
    const std::set<std::string> names = {"MOTO X", "VESPA", "INFERNO", "IRONCLAD"};
    const std::set<std::string> retired = {"BIKE", "GHOST RIDER", "BATMAN"};
    struct Screen {
        int buildIndex;
        std::size_t namesShown;
    };
    for (const Screen& screen : {Screen{16, 4}, Screen{17, 4}, Screen{18, 4}, Screen{22, 3}, Screen{1, 4}}) {
        RestartGame();
        LoadScene(screen.buildIndex);
        Step(2);
        const std::set<std::string> labels = Labels(*engine);
        std::size_t shown = 0;
        for (const std::string& label : labels) {
            EXPECT_EQ(retired.count(label), 0u) << "scene " << screen.buildIndex << " says " << label;
            shown += names.count(label);
        }
        EXPECT_EQ(shown, screen.namesShown) << "scene " << screen.buildIndex;
    }
}

}
