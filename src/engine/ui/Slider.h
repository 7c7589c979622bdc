#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiStyle.h"

namespace engine::ui {

/// A value between `minValue` and `maxValue` that a finger sets by pressing and dragging along the
/// element; also a progress bar (not interactable, no handle). With `fillRect` or `handleRect` set, it moves
/// those objects' anchors; without them it draws a rounded track, fill and knob of its own.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Optional: a child whose RectTransform anchors grow with the value.
    Ref<GameObject> fillRect;
    /// Optional: a child whose RectTransform anchors follow the value.
    Ref<GameObject> handleRect;
    FloatEvent onValueChanged;

    // The look drawn when no fillRect is given.
    Color trackColor = style::kTrack;
    Color fillColor = style::kAccent;
    Color handleColor = style::kKnob;
    bool showHandle = true;

    float value() const { return m_value; }
    /// Clamps (and rounds with wholeNumbers); calls onValueChanged when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void SetMinValue(float value);
    void SetMaxValue(float value);

    bool HandlesDrag() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

    void PaintWidget(UiPainter& painter, const Rect& rect, float alpha) override;

    static void Describe(TypeBuilder<Slider>& type);

protected:
    void Awake() override { m_value = Clamped(m_value); }
    void OnEnable() override { UpdateVisuals(); }

private:
    friend class UiTree;
    float Clamped(float value) const;
    void Set(float value, bool notify);
    /// Places fillRect and handleRect for the current value.
    void UpdateVisuals();
    /// The part of `rect` the value maps onto: the self-drawn knob stays inside the rectangle.
    Rect SlidingArea(const Rect& rect) const;
    bool vertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float m_value = 0.0f;
};

}
