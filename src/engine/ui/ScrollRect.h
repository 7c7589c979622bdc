#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

#include <optional>

namespace engine::ui {

/// A vertical scroll view: the element clips its children and a finger dragging anywhere inside moves
/// `content` (a child with a RectTransform, usually anchored to the top and taller than the view) up and
/// down, gliding on after the finger lifts. A drag that starts on a button inside takes the press over,
/// so the button does not click.
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<GameObject> content;
    bool inertia = true;
    /// Fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;
    /// Called with the new vertical normalised position when the content moved.
    FloatEvent onValueChanged;

    /// 1 shows the top of the content, 0 its bottom; 1 when the content fits the view.
    float verticalNormalizedPosition() const;
    /// Takes effect at the next layout.
    void SetVerticalNormalizedPosition(float position);
    /// Canvas units per second, content moving up positive.
    float velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = 0.0f; }

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

    static void Describe(TypeBuilder<ScrollRect>& type);

private:
    friend class UiSystem;
    /// With the view's rectangle and the content's bounds in the view's space, from the latest layout:
    /// applies drags, the glide and a pending position. True when the content moved.
    bool AfterLayout(const Rect& view, const Rect& contentBounds, float realSeconds);

    float m_velocity = 0.0f;
    float m_dragShift = 0.0f;
    float m_hiddenAbove = 0.0f;
    float m_range = 0.0f;
    int m_dragging = 0;
    std::optional<float> m_pending;
};

}
