#include "LabelFit.h"
#include "MenusWorld.h"
#include "engine/ui/UiSystem.h"

namespace {

class MenuTextFitTest : public MenusWorld, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuTextFitTest, EveryLabelOfEveryPanelFitsItsRectangle) {
    const auto [width, scene] = GetParam();
    engine->application().SetScreenSize(width, 1080);
    // A returning player's six-digit star total must fit its pill as well as a new player's zero.
    game::SaveData record = TutorialDoneRecord();
    record.TotalStars = 120000;
    StartGame(record);
    Open(scene);
    Step(2);
    engine::GameObject* canvas = engine->FindWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    const auto overflows = testing_support::PanelOverflows(
        engine->GetSubsystem<engine::ui::UiSystem>()->fonts(), *canvas, [this] { Step(1); }, checked);
    for (const std::string& overflow : overflows) {
        ADD_FAILURE() << overflow;
    }
    EXPECT_GT(checked, 5) << "the panels' labels were not reached";
}

// Screens of 16:9 and 21:9; the showroom, the map, home (with its daily rewards), the tutorial and the
// vehicle unlock panel.
INSTANTIATE_TEST_SUITE_P(Menus, MenuTextFitTest,
                         ::testing::Values(std::pair{1920, 16}, std::pair{2520, 16}, std::pair{1920, 17},
                                           std::pair{2520, 17}, std::pair{1920, 19}, std::pair{2520, 19},
                                           std::pair{1920, 20}, std::pair{2520, 20}, std::pair{1920, 22},
                                           std::pair{2520, 22}));

}
