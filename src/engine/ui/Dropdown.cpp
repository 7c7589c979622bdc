/*
 * Keeps a chosen index within a list of options, and measures and draws the box and its open list.
 * Index changes made in code go through Clamped, and RefreshCaption then copies the chosen text to
 * the optional label. Opening and closing only flip m_expanded. For the list, ListRect places the
 * panel from the box's bounds and ItemRect divides it into entries. ItemAt and PaintList both rely
 * on ItemRect, so what is touched matches what is drawn. In these rectangles y grows upwards.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>

namespace engine::ui {
namespace {

/// Canvas units between the box and its list, and around the list's entries.
constexpr float kListGap = 8.0f;
// Also taken off the entries' corner radius, so that their corners run parallel to the panel's.
constexpr float kListPadding = 8.0f;
constexpr float kTextInset = 28.0f;
// Kept at the top and bottom of the canvas only; sideways the list may touch the edge.
constexpr float kScreenMargin = 24.0f;

}

// With four options, 7 becomes 3 and -2 becomes 0. An empty list gives 0 too, since std::clamp
// must not get an upper bound of -1 below its lower one. A result of 0 therefore does not prove
// that an option exists.
int Dropdown::Clamped(int index) const {
    if (options.empty()) {
        return 0;
    }
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// Clamping comes before the comparison, so a request that ends on the current index raises no
// event: with four options and 3 chosen, Set(9, true) only refreshes the caption.
void Dropdown::Set(int index, bool notify) {
    index = Clamped(index);
    if (index == m_value) {
        // The index is the same, but the text behind it may differ, as `options` is public and can
        // be edited directly.
        RefreshCaption();
        return;
    }
    m_value = index;
    RefreshCaption();
    if (notify) {
        // Comes last, so that a listener already finds the new value and caption in place.
        onValueChanged.Invoke(m_value);
    }
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

// Raises no event even when the index has to move: going from five options to two with 4 chosen
// leaves 1. A caller that cares has to compare value() before and after.
void Dropdown::SetOptions(std::vector<std::string> values) {
    options = std::move(values);
    m_value = Clamped(m_value);
    RefreshCaption();
}

// The reference points into `options` and lasts only until that vector changes. The static string
// gives the out-of-range case something to refer to that outlives the call.
const std::string& Dropdown::captionTextValue() const {
    static const std::string empty;
    // Checked here again because `options` can shrink without passing through SetOptions, and
    // because index 0 is also kept for an empty list.
    return m_value >= 0 && m_value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(m_value)] : empty;
}

void Dropdown::RefreshCaption() {
    if (captionText) {
        captionText->text = captionTextValue();
    }
}

void Dropdown::Awake() {
    // The described "value" field is m_value itself, so an index set through it has not been
    // through Clamped.
    m_value = Clamped(m_value);
}

void Dropdown::Show() {
    // An empty list would open as a bare strip of padding, so it stays closed.
    if (IsInteractable() && !options.empty()) {
        m_expanded = true;
    }
}

void Dropdown::Hide() {
    m_expanded = false;
}

void Dropdown::OnPointerClick(const PointerEventData& /*event*/) {
    if (m_expanded) {
        Hide();
    } else {
        Show();
    }
}

// Tries below the box, then above it, then over it. Four entries of 60 make a height of 4 * 60 +
// 16 = 256. Under a box at y = 500 the panel starts at 500 - 8 - 256 = 236 and fits. For a box at
// y = 200 and 80 high it would start at -64, so it goes above, at 200 + 80 + 8 = 288, if the
// canvas has room up to 544 plus the margin.
Rect Dropdown::ListRect(const Rect& bounds, Vector2 canvasSize) const {
    const float height = static_cast<float>(options.size()) * itemHeight + 2.0f * kListPadding;
    Rect list{bounds.x, bounds.y - kListGap - height, std::max(bounds.width, 240.0f), height};
    const float above = bounds.y + bounds.height + kListGap;
    if (list.y < kScreenMargin) {
        if (above + height <= canvasSize.y - kScreenMargin) {
            list.y = above;
        } else {
            // No room on either side: the chosen entry covers the box, as far as the screen allows.
            list.y = bounds.center().y - (height - kListPadding - itemHeight * (static_cast<float>(m_value) + 0.5f));
        }
    }
    // The largest y that leaves the margin at the top, or 0 when the list is too tall for that.
    const float highest = std::max(0.0f, canvasSize.y - kScreenMargin - height);
    // The lower bound gives way when space is short, which keeps the two bounds in order for
    // std::clamp. On a canvas 1080 high, a list of 1040 has highest = 16, so both bounds are 16
    // and the bottom margin shrinks to save the top one.
    list.y = std::clamp(list.y, std::min(kScreenMargin, highest), highest);
    // The panel is at least 240 wide and can be wider than its box. A box 120 wide at x = 1800 on
    // a canvas of 1920 has its list moved left to 1680.
    list.x = std::clamp(list.x, 0.0f, std::max(0.0f, canvasSize.x - list.width));
    return list;
}

Rect Dropdown::ItemRect(const Rect& list, int index) const {
    // Despite its name this is the entry's lower edge, as y grows upwards; index + 1 counts the
    // entry's own height too. In a panel at y = 236 with height 256 and entries of 60, entry 0
    // starts at 424 and entry 3 at 244, just above the bottom padding.
    const float top = list.y + list.height - kListPadding - itemHeight * static_cast<float>(index + 1);
    return {list.x + kListPadding, top, list.width - 2.0f * kListPadding, itemHeight};
}

// A point on the panel's padding gives -1 just like one outside the panel, so telling the two
// apart needs a test against `list` itself.
int Dropdown::ItemAt(const Rect& list, Vector2 point) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (ItemRect(list, i).Contains(point)) {
            return i;
        }
    }
    return -1;
}

// Paints back to front: shadow, panel, then for each entry its background, text and tick. The
// shadow sits 10 units lower than the panel.
void Dropdown::PaintList(UiPainter& painter, const Rect& list, int highlighted) const {
    painter.ShadowShape(ShapeKind::Rounded, {list.x, list.y - 10.0f, list.width, list.height}, style::kCornerRadius, 36.0f,
                        style::kShadow);
    painter.FillShape(ShapeKind::Rounded, list, style::kCornerRadius, listColor);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const Rect item = ItemRect(list, i);
        // The chosen entry keeps its own background even under a finger, so hovering never hides
        // which one is selected.
        if (i == m_value) {
            Color chosen = highlightColor;
            // Scales the copy's own alpha, so a highlight colour that is already half transparent
            // ends at 0.14. The field stays untouched for the tick below.
            chosen.a *= 0.28f;
            painter.FillShape(ShapeKind::Rounded, item, style::kCornerRadius - kListPadding, chosen);
        } else if (i == highlighted) {
            painter.FillShape(ShapeKind::Rounded, item, style::kCornerRadius - kListPadding, style::kHover);
        }
        // Text and tick share this rectangle, one aligned to its left and the other to its right.
        const Rect label{item.x + kTextInset, item.y, item.width - 2.0f * kTextInset, item.height};
        painter.DrawText(options[static_cast<std::size_t>(i)], label, fontSize,
                         {1, i == m_value ? FontStyle::Bold : FontStyle::Normal, TextAnchor::MiddleLeft, false, 1.0f},
                         textColor);
        if (i == m_value) {
            painter.DrawText("\u2713", label, fontSize, {1, FontStyle::Bold, TextAnchor::MiddleRight, false, 1.0f},
                             highlightColor);
        }
    }
}

void Dropdown::PaintWidget(UiPainter& painter, const Rect& rect, float alpha) {
    // The inherited alpha is folded into the tint once, and box, caption and arrow then all fade
    // together.
    const Color tint = currentTint() * Color(1.0f, 1.0f, 1.0f, alpha);
    if (!GetComponent<Image>()) {
        painter.FillShape(ShapeKind::Rounded, rect, style::kCornerRadius, boxColor * tint);
    }
    // Narrow boxes get a smaller inset: 20 at a width of 200, and the full 28 from a width of 280
    // upwards.
    const float inset = std::min(kTextInset, rect.width * 0.1f);
    const Rect label{rect.x + inset, rect.y, rect.width - 2.0f * inset, rect.height};
    if (!captionText) {
        Rect caption = label;
        // Leaves a strip one font size wide at the right for the arrow, which is drawn in the full
        // label rectangle.
        caption.width -= fontSize;
        painter.DrawText(captionTextValue(), caption, fontSize, {1, FontStyle::Normal, TextAnchor::MiddleLeft, false, 1.0f},
                         textColor * tint);
    }
    painter.DrawText(m_expanded ? "\u25B4" : "\u25BE", label, fontSize, {1, FontStyle::Normal, TextAnchor::MiddleRight, false, 1.0f},
                     textColor * tint);
}

void Dropdown::Describe(TypeBuilder<Dropdown>& type) {
    DescribeSelectable(type);
    type.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::m_value)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("fontSize", &Dropdown::fontSize)
        .Field("boxColor", &Dropdown::boxColor)
        .Field("listColor", &Dropdown::listColor)
        .Field("textColor", &Dropdown::textColor)
        .Field("highlightColor", &Dropdown::highlightColor)
        .Method("SetValue", &Dropdown::SetValue)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

}
