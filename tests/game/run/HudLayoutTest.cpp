/*
 * Loads level 1 and checks the buttons of its interface in canvas units. The test shows one listed
 * panel at a time, converts each button's rectangle to canvas space, and checks minimum size,
 * screen bounds and overlap with the buttons already visited. It also requires the level load to
 * log no warning or error about scene data or animators.
 */
#include "RunWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::ui::Rect;

class HudLayoutTest : public RunWorld {
protected:
    /// The rectangle of a laid-out element in canvas units (the 1920 x 1080 reference, y up).
    static Rect CanvasRect(engine::GameObject& object) {
        const auto* rt = object.GetComponent<engine::ui::RectTransform>();
        return engine::ui::TransformBounds(rt->localToCanvas(), rt->rect());
    }
    // The shared area must exceed half a unit in both directions, so buttons that merely touch, or
    // meet with a small rounding error, do not count as overlapping.
    static bool Overlap(const Rect& a, const Rect& b) {
        const Rect both = engine::ui::Intersect(a, b);
        return both.width > 0.5f && both.height > 0.5f;
    }
};

TEST_F(HudLayoutTest, PrefabsLoadCleanlyAndEveryButtonIsALargeTargetOnScreenClearOfItsNeighbours) {
    StartGame();
    // Drops the start-up messages, so that only lines logged by the level load are examined.
    log.Clear();
    LoadLevel(1);
    Frames(1);
    for (const engine::LogLine& line : log.Lines()) {
        const bool ours =
            line.text.find(".json") != std::string::npos || line.text.find("Animator") != std::string::npos;
        EXPECT_FALSE(ours && line.level != engine::LogLevel::Info) << line.text;
    }

    const char* panels[] = {"HUD",        "Retry",         "Over",  "Win", "LevelDetailsPanel",
                            "PausePanel", "InternetCheck", "Replay"};
    for (const char* panel : panels) {
        SCOPED_TRACE(panel);
        for (const char* other : panels) {
            // The HUD is left as it is; on its own turn the other seven panels are all off.
            if (std::string(other) != "HUD") {
                Ui(other).SetActive(std::string(other) == panel);
            }
        }
        Frames(1);
        std::vector<std::pair<std::string, Rect>> buttons;
        for (engine::ui::Button* button : Ui(panel).GetComponentsInChildren<engine::ui::Button>()) {
            const Rect r = CanvasRect(button->gameObject());
            EXPECT_GE(r.height, 110.0f) << button->gameObject().Path();
            EXPECT_GE(r.width, 120.0f) << button->gameObject().Path();
            EXPECT_GE(r.x, 0.0f) << button->gameObject().Path();
            EXPECT_GE(r.y, 0.0f) << button->gameObject().Path();
            EXPECT_LE(r.x + r.width, 1920.0f) << button->gameObject().Path();
            EXPECT_LE(r.y + r.height, 1080.0f) << button->gameObject().Path();
            for (const auto& [name, earlier] : buttons) {
                EXPECT_FALSE(Overlap(r, earlier)) << button->gameObject().Path() << " overlaps " << name;
            }
            buttons.emplace_back(button->gameObject().Path(), r);
        }
        // Without this, a panel with no buttons would pass the checks above unexamined.
        EXPECT_FALSE(buttons.empty());
    }
}

}
