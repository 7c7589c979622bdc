#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiStyle.h"

#include <string>
#include <vector>

namespace engine::ui {

class Text;

/// A choice among `options` by index. A click opens a list over everything else; a tap on an entry picks
/// it and closes the list, a tap outside only closes it. Draws its own box, caption and arrow unless the
/// object has an Image (box) or `captionText` (caption) of its own.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    IntEvent onValueChanged;
    /// Optional label that shows the chosen option.
    Ref<Text> captionText;
    /// Canvas units.
    float itemHeight = style::kItemHeight;
    float fontSize = style::kFontSize;
    Color boxColor = style::kSurfaceRaised;
    Color listColor = style::kSurfaceRaised;
    Color textColor = style::kText;
    Color highlightColor = style::kAccent;

    int value() const { return m_value; }
    /// Clamps to the options; calls onValueChanged when the index changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Replaces the options, keeping the index where it still exists.
    void SetOptions(std::vector<std::string> values);
    const std::string& captionTextValue() const;

    bool isExpanded() const { return m_expanded; }
    void Show();
    void Hide();

    /// The open list in canvas space: its panel, given the dropdown's bounds and the canvas size.
    Rect ListRect(const Rect& bounds, Vector2 canvasSize) const;
    /// Entry `index` inside a list panel.
    Rect ItemRect(const Rect& list, int index) const;
    /// The entry under a canvas point, or -1.
    int ItemAt(const Rect& list, Vector2 point) const;
    /// Draws the open list; `highlighted` is the entry under a finger or -1.
    void PaintList(UiPainter& painter, const Rect& list, int highlighted) const;

    void OnPointerClick(const PointerEventData& event) override;
    void PaintWidget(UiPainter& painter, const Rect& rect, float alpha) override;

    static void Describe(TypeBuilder<Dropdown>& type);

protected:
    void Awake() override;
    void OnEnable() override { RefreshCaption(); }
    void OnDisable() override { m_expanded = false; }

private:
    void Set(int index, bool notify);
    void RefreshCaption();
    int Clamped(int index) const;

    int m_value = 0;
    bool m_expanded = false;
};

}
