/*
 * Finds labels that do not fit by laying their text out again and measuring it. Each label's box
 * comes from its RectTransform, narrowed if it sits on a button; its style and pixel size are then
 * rebuilt from the Text component, and the measured size is compared with the box. Misfits are
 * returned as readable lines.
 */
#include "LabelFit.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace testing_support {

namespace {

/// Canvas units a laid-out text may run past its box: the rounding of glyph advances.
constexpr float kSlack = 1.5f;
/// Canvas units a button's label keeps clear of each side of its pill.
constexpr float kPillMargin = 14.0f;

}

std::vector<std::string> LabelOverflows(const engine::ui::FontAtlas& fonts, engine::GameObject& root,
                                        int& checked) {
    using engine::ui::LayoutText;
    using engine::ui::TextStyle;
    std::vector<std::string> found;
    for (engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>()) {
        const auto* rt = text->gameObject().GetComponent<engine::ui::RectTransform>();
        if (!rt || text->text.empty()) {
            continue;
        }
        engine::ui::Rect box = rt->rect();
        if (engine::GameObject* parent = text->gameObject().parent();
            parent && parent->GetComponent<engine::ui::Button>()) {
            const auto* pill = parent->GetComponent<engine::ui::RectTransform>();
            // A pill 200 wide leaves 200 - 28 = 172 for the label; a label box narrower than that
            // still wins.
            box.width = std::min(box.width, pill->rect().width - 2.0f * kPillMargin);
        }
        TextStyle style;
        style.fontStyle = text->fontStyle;
        style.alignment = text->alignment;
        style.wrap = text->wrap;
        style.lineSpacing = text->lineSpacing;
        style.pixelSize = static_cast<int>(std::lround(text->fontSize));
        // Best fit replaces the rounded font size, and searches within the box already narrowed
        // for the pill.
        if (text->bestFit) {
            style.pixelSize = engine::ui::BestFitSize(fonts, text->text, style, {box.width, box.height},
                                                      static_cast<int>(text->minSize),
                                                      static_cast<int>(text->maxSize));
        }
        // Labels skipped above, with no RectTransform or no text, are not counted.
        ++checked;
        const auto laid = LayoutText(fonts, text->text, style, {box.width, box.height});
        float widest = laid.size.x;
        if (text->wrap) {
            // Wrapped layout can hide a word too wide for the box by breaking it, so each word is
            // also measured alone, unwrapped, in a practically unlimited box.
            TextStyle oneLine = style;
            oneLine.wrap = false;
            std::istringstream words(text->text);
            for (std::string word; words >> word;) {
                widest = std::max(widest, LayoutText(fonts, word, oneLine, {1e6f, 1e6f}).size.x);
            }
        }
        // A box 100 wide accepts text up to 101.5.
        if (widest > box.width + kSlack || laid.size.y > box.height + kSlack) {
            std::ostringstream line;
            line << text->gameObject().Path() << " \"" << text->text << "\" is " << widest << " x " << laid.size.y
                 << " in " << box.width << " x " << box.height;
            found.push_back(line.str());
        }
    }
    return found;
}

}
