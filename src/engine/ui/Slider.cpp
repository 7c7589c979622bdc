/*
 * Holds a number within a range, turns pointer positions along one axis into it and draws it as a
 * track, fill and knob. A press or drag becomes a fraction of the sliding area, then passes
 * through SetNormalizedValue and SetValue into Set, which clamps, stores, moves the optional child
 * anchors and raises the event. Painting goes the other way, from m_value through normalizedValue
 * to positions. Both directions use SlidingArea, so the drawn knob stays under the finger; a
 * change to one mapping must be made in the other.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Accepts the two bounds in either order. NaN and both infinities become the lower bound, since
// std::clamp would let a NaN through.
float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) {
        v = lo;
    }
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    if (v == m_value) {
        return;
    }
    m_value = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(m_value);
    }
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Equal bounds give 0 instead of a division by zero. Swapped bounds work because both signs
// cancel: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // SetValue returns early when the value still lies in the new range, yet its fraction has
    // moved: 5 in 0..10 is at 0.5, in 4..10 at about 0.17. Hence the separate UpdateVisuals call.
    SetValue(m_value);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(m_value);
    UpdateVisuals();
}

// Writes the anchors of the sliding axis only, so the children keep their placement across it. At
// 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    if (fillRect) {
        if (auto* fill = fillRect->GetComponent<RectTransform>()) {
            fill->anchorMin[axis] = reversed() ? 1.0f - t : 0.0f;
            fill->anchorMax[axis] = reversed() ? 1.0f : t;
        }
    }
    if (handleRect) {
        if (auto* handle = handleRect->GetComponent<RectTransform>()) {
            const float at = reversed() ? 1.0f - t : t;
            handle->anchorMin[axis] = at;
            handle->anchorMax[axis] = at;
        }
    }
}

Rect Slider::SlidingArea(const Rect& rect) const {
    if (fillRect || handleRect || !showHandle) {
        return rect;
    }
    Rect area = rect;
    if (vertical()) {
        // The padding is half the thickness, capped at half the length so the area never gets a
        // negative size. A 200 by 40 horizontal slider slides from 20 to 180, and its knob of 32
        // keeps 4 units clear at each end.
        const float pad = std::min(rect.width * 0.5f, rect.height * 0.5f);
        area.y += pad;
        area.height -= 2.0f * pad;
    } else {
        const float pad = std::min(rect.height * 0.5f, rect.width * 0.5f);
        area.x += pad;
        area.width -= 2.0f * pad;
    }
    return area;
}

void Slider::OnPointerDown(const PointerEventData& event) {
    OnDrag(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (!IsInteractable()) {
        return;
    }
    // With that 200 by 40 slider at x = 0, a finger at 60 gives (60 - 20) / 160 = 0.25, or 0.75
    // when reversed. An area without length gives 0 rather than dividing by it.
    const Rect area = SlidingArea(event.localRect);
    float t = vertical() ? (area.height > 0.0f ? (event.localPosition.y - area.y) / area.height : 0.0f)
                         : (area.width > 0.0f ? (event.localPosition.x - area.x) / area.width : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::PaintWidget(UiPainter& painter, const Rect& rect, float alpha) {
    if (fillRect) {
        return;
    }
    const float t = normalizedValue();
    // t is how much is filled; at is where that point lies from the left or bottom edge.
    const float at = reversed() ? 1.0f - t : t;
    const bool v = vertical();
    const float thickness = v ? rect.width : rect.height;
    const float trackThickness = showHandle ? thickness * 0.32f : thickness;
    Rect track = rect;
    if (v) {
        track.x += (rect.width - trackThickness) * 0.5f;
        track.width = trackThickness;
    } else {
        track.y += (rect.height - trackThickness) * 0.5f;
        track.height = trackThickness;
    }
    // A bar without a knob is a progress display: it keeps its colours when not interactable.
    const Color tint = (showHandle ? currentTint() : Color(1.0f)) * Color(1.0f, 1.0f, 1.0f, alpha);
    painter.FillShape(ShapeKind::Rounded, track, trackThickness * 0.5f, trackColor * tint);
    Rect fill = track;
    if (showHandle) {
        // The fill reaches the knob's centre, which travels over the sliding area.
        const Rect area = SlidingArea(rect);
        if (v) {
            const float centre = area.y + area.height * at;
            fill = reversed() ? Rect{track.x, centre, track.width, track.y + track.height - centre}
                              : Rect{track.x, track.y, track.width, centre - track.y};
        } else {
            const float centre = area.x + area.width * at;
            fill = reversed() ? Rect{centre, track.y, track.x + track.width - centre, track.height}
                              : Rect{track.x, track.y, centre - track.x, track.height};
        }
    } else if (v) {
        fill.height = track.height * t;
        if (reversed()) {
            fill.y = track.y + track.height - fill.height;
        }
    } else {
        fill.width = track.width * t;
        if (reversed()) {
            fill.x = track.x + track.width - fill.width;
        }
    }
    if (t > 0.0f) {
        // Below the rounding the pill would pinch: keep at least a dot of fill.
        if (v) {
            fill.height = std::max(fill.height, std::min(trackThickness, track.height));
        } else {
            fill.width = std::max(fill.width, std::min(trackThickness, track.width));
        }
        painter.FillShape(ShapeKind::Rounded, fill, trackThickness * 0.5f, fillColor * tint);
    }
    if (showHandle) {
        const Rect area = SlidingArea(rect);
        const float knob = thickness * 0.8f;
        const Vector2 centre = v ? Vector2(rect.center().x, area.y + area.height * at)
                                 : Vector2(area.x + area.width * at, rect.center().y);
        const Rect knobRect{centre.x - knob * 0.5f, centre.y - knob * 0.5f, knob, knob};
        // The shadow takes only the tint's alpha, so it fades with the element but keeps its
        // colour. It is painted before the knob to lie beneath it.
        Color shadow = style::kShadow;
        shadow.a *= tint.a;
        painter.ShadowShape(ShapeKind::Circle, {knobRect.x, knobRect.y - knob * 0.06f, knob, knob}, 0.0f, knob * 0.18f, shadow);
        painter.FillShape(ShapeKind::Circle, knobRect, 0.0f, handleColor * tint);
    }
}

// The value field is bound to m_value itself, so a write through it skips Set, with neither
// clamping nor event; Awake clamps what it finds there.
void Slider::Describe(TypeBuilder<Slider>& type) {
    DescribeSelectable(type);
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::m_value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("trackColor", &Slider::trackColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("handleColor", &Slider::handleColor)
        .Field("showHandle", &Slider::showHandle)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetMinValue", &Slider::SetMinValue)
        .Method("SetMaxValue", &Slider::SetMaxValue);
}

}
