#include "RunWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <sstream>

namespace {

using engine::ui::LayoutText;
using engine::ui::TextStyle;

/// Canvas units a laid-out text may run past its box: the rounding of glyph advances.
constexpr float kSlack = 1.5f;
/// Canvas units a button's label keeps clear of each side of its pill.
constexpr float kPillMargin = 14.0f;

class PanelTextFitTest : public RunWorld, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    /// Every active label under `root` whose text, at the size it is drawn, leaves its rectangle: too wide
    /// for a one-line label, a word broken in two or lines past the bottom for a wrapped one.
    int checked = 0;

    std::vector<std::string> Overflows(engine::GameObject& root) {
        const engine::ui::FontAtlas& fonts = engine->GetSubsystem<engine::ui::UiSystem>()->fonts();
        std::vector<std::string> found;
        for (engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>()) {
            const auto* rt = text->gameObject().GetComponent<engine::ui::RectTransform>();
            if (!rt || text->text.empty()) {
                continue;
            }
            engine::ui::Rect box = rt->rect();
            // A label on a button also keeps clear of the pill's own edges.
            if (engine::GameObject* parent = text->gameObject().parent();
                parent && parent->GetComponent<engine::ui::Button>()) {
                const auto* pill = parent->GetComponent<engine::ui::RectTransform>();
                box.width = std::min(box.width, pill->rect().width - 2.0f * kPillMargin);
            }
            TextStyle style;
            style.fontStyle = text->fontStyle;
            style.alignment = text->alignment;
            style.wrap = text->wrap;
            style.lineSpacing = text->lineSpacing;
            style.pixelSize = static_cast<int>(std::lround(text->fontSize));
            if (text->bestFit) {
                style.pixelSize = engine::ui::BestFitSize(fonts, text->text, style, {box.width, box.height},
                                                          static_cast<int>(text->minSize),
                                                          static_cast<int>(text->maxSize));
            }
            ++checked;
            const auto laid = LayoutText(fonts, text->text, style, {box.width, box.height});
            float widest = laid.size.x;
            if (text->wrap) {
                TextStyle oneLine = style;
                oneLine.wrap = false;
                std::istringstream words(text->text);
                for (std::string word; words >> word;) {
                    widest = std::max(widest, LayoutText(fonts, word, oneLine, {1e6f, 1e6f}).size.x);
                }
            }
            if (widest > box.width + kSlack || laid.size.y > box.height + kSlack) {
                std::ostringstream line;
                line << text->gameObject().Path() << " \"" << text->text << "\" is " << widest << " x "
                     << laid.size.y << " in " << box.width << " x " << box.height;
                found.push_back(line.str());
            }
        }
        return found;
    }

    /// Shows each panel of the scene's interface root alone (its own children as the scene has them) and
    /// collects the labels that do not fit.
    void CheckEveryPanel() {
        engine::GameObject* canvas = engine->FindWithTag("Canvas");
        ASSERT_NE(canvas, nullptr);
        std::vector<engine::GameObject*> panels;
        for (const auto& child : canvas->children()) {
            panels.push_back(child.get());
        }
        for (engine::GameObject* panel : panels) {
            for (engine::GameObject* other : panels) {
                other->SetActive(other == panel);
            }
            Frames(1);
            for (const std::string& overflow : Overflows(*panel)) {
                ADD_FAILURE() << overflow;
            }
        }
    }
};

TEST_P(PanelTextFitTest, EveryLabelOfEveryPanelFitsItsRectangle) {
    const auto [width, scene] = GetParam();
    engine->application().SetScreenSize(width, 1080);
    StartGame();
    LoadScene(scene);
    Frames(2);
    CheckEveryPanel();
    EXPECT_GT(checked, 10) << "the scene's labels were not reached";
}

// Screens of 16:9 and 21:9; every level scene holds the same interface.
INSTANTIATE_TEST_SUITE_P(Levels, PanelTextFitTest,
                         ::testing::Values(std::pair{1920, 1}, std::pair{2520, 1}, std::pair{1920, 15},
                                           std::pair{2520, 15}));

}
