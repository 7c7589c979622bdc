/*
 * Keeps an on/off value and shows it either by switching another object active or by painting a
 * sliding knob. Clicks, Flip and both setters end in Set, which stores the value before it
 * refreshes the graphic and invokes the event, so listeners already see the new state. PaintWidget
 * eases only the drawn knob: the value changes at once and the picture catches up over later
 * frames.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/UiPainter.h"

#include <algorithm>

namespace engine::ui {
namespace {

/// Seconds of real time the drawn knob takes to cross.
constexpr float kKnobTravel = 0.12f;

}

void Toggle::Set(bool on, bool notify) {
    // Runs even when the value stays the same, so a graphic whose active flag has drifted from
    // m_isOn is brought back in line.
    ShowGraphic();
    if (on == m_isOn) {
        return;
    }
    m_isOn = on;
    ShowGraphic();
    if (notify) {
        onValueChanged.Invoke(m_isOn);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::ShowGraphic() {
    // A toggle that is its own graphic is left alone, since turning off would deactivate the
    // toggle itself.
    if (graphic && graphic != &gameObject() && graphic->activeSelf() != m_isOn) {
        graphic->SetActive(m_isOn);
    }
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (IsInteractable()) {
        Flip();
    }
}

void Toggle::PaintWidget(UiPainter& painter, const Rect& rect, float alpha) {
    if (graphic) {
        return;
    }
    const float target = m_isOn ? 1.0f : 0.0f;
    // A negative knob has not been painted yet; it starts at rest instead of sliding in.
    if (m_knob < 0.0f) {
        m_knob = target;
    }
    const float step = frameSeconds() / kKnobTravel;
    // The clamp stops the knob at its target: a 0.03 s frame moves it 0.25, so a crossing takes
    // four.
    m_knob = target > m_knob ? std::min(target, m_knob + step) : std::max(target, m_knob - step);

    const float height = std::min(rect.height * 0.62f, rect.width / 1.8f);
    const float width = height * 1.8f;
    const Rect track{rect.x + rect.width - width, rect.center().y - height * 0.5f, width, height};
    const Color tint = currentTint() * Color(1.0f, 1.0f, 1.0f, alpha);
    painter.FillShape(ShapeKind::Rounded, track, height * 0.5f, glm::mix(offColor, onColor, m_knob) * tint);
    const float inset = height * 0.1f;
    const float knob = height - 2.0f * inset;
    const float x = track.x + inset + (width - 2.0f * inset - knob) * m_knob;
    painter.FillShape(ShapeKind::Circle, {x, track.y + inset, knob, knob}, 0.0f, knobColor * tint);
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    DescribeSelectable(type);
    type.Field("isOn", &Toggle::m_isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("onColor", &Toggle::onColor)
        .Field("offColor", &Toggle::offColor)
        .Field("knobColor", &Toggle::knobColor)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Flip", &Toggle::Flip);
}

}
