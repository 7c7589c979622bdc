/*
 * Loads levels 1 and 15 at two screen widths and reports each label that does not fit its
 * rectangle. PanelOverflows walks the canvas, running a frame through the callback when it needs
 * one, and returns one message per misfit.
 */
#include "LabelFit.h"
#include "RunWorld.h"
#include "engine/ui/UiSystem.h"

namespace {

class PanelTextFitTest : public RunWorld, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PanelTextFitTest, EveryLabelOfEveryPanelFitsItsRectangle) {
    const auto [width, level] = GetParam();
    engine->application().SetScreenSize(width, 1080);
    StartGame();
    LoadLevel(level);
    Frames(2);
    engine::GameObject* canvas = engine->FindWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    // PanelOverflows counts the labels it examined here, so an empty result cannot pass just
    // because no label was found.
    int checked = 0;
    const auto overflows = testing_support::PanelOverflows(
        engine->GetSubsystem<engine::ui::UiSystem>()->fonts(), *canvas, [this] { Frames(1); }, checked);
    for (const std::string& overflow : overflows) {
        ADD_FAILURE() << overflow;
    }
    EXPECT_GT(checked, 10) << "the panels' labels were not reached";
}

// Screens of 16:9 and 21:9; every level scene holds the same interface.
INSTANTIATE_TEST_SUITE_P(Levels, PanelTextFitTest,
                         ::testing::Values(std::pair{1920, 1}, std::pair{2520, 1}, std::pair{1920, 15},
                                           std::pair{2520, 15}));

}
