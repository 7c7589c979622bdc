#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiStyle.h"

namespace engine::ui {

/// An on/off control flipped by a click. With `graphic` set, that object is shown while on (a check
/// mark); without it the toggle draws a switch at the right end of its rectangle.
class Toggle : public Selectable {
public:
    /// Optional: shown while on, hidden while off.
    Ref<GameObject> graphic;
    BoolEvent onValueChanged;

    // The look of the drawn switch.
    Color onColor = style::kAccent;
    Color offColor = style::kTrack;
    Color knobColor = style::kKnob;

    bool isOn() const { return m_isOn; }
    /// Calls onValueChanged when the state changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Flip() { SetIsOn(!m_isOn); }

    void OnPointerClick(const PointerEventData& event) override;
    void PaintWidget(UiPainter& painter, const Rect& rect, float alpha) override;

    static void Describe(TypeBuilder<Toggle>& type);

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
    /// 0 off .. 1 on, eased for the drawn knob.
    float m_knob = -1.0f;
};

}
