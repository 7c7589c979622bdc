#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class UiPainter;

/// Base of the controls a finger works (buttons, toggles, sliders, drop-downs): whether it is interactable,
/// and how its graphic is tinted and scaled while pressed, hovered or disabled. Tint and scale ease over
/// `fadeDuration` of real time, so a paused game still shows its presses.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// Graphic that takes the state tint; the first Graphic on the object when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f};
    Color highlightedColor{0.94f, 0.94f, 0.94f, 1.0f};
    Color pressedColor{0.76f, 0.76f, 0.76f, 1.0f};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.55f};
    /// Seconds of real time for a tint or scale change.
    float fadeDuration = 0.08f;
    /// Scale of the element and its children while pressed (1 = none).
    float pressedScale = 0.96f;

    void SetInteractable(bool value) { interactable = value; }
    /// Interactable itself and not made inert by a canvas group above.
    bool IsInteractable() const { return interactable && m_groupAllows; }
    /// A finger holds it down over it (or holds a pointer-event press on it).
    bool isPressed() const { return m_pressed; }
    /// A finger rests over it without having pressed it.
    bool isHighlighted() const { return m_hovered; }

    Graphic* TintTarget() const;
    Color currentTint() const { return m_tint; }
    float currentScale() const { return m_scale; }

    /// Draws the control's own look into its rectangle; controls with a custom look skip it.
    virtual void PaintWidget(UiPainter& /*painter*/, const Rect& /*rect*/, float /*alpha*/) {}

protected:
    template <class T>
    static void DescribeSelectable(TypeBuilder<T>& type) {
        type.Field("interactable", &Selectable::interactable)
            .Field("transition", &Selectable::transition)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("highlightedColor", &Selectable::highlightedColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor)
            .Field("fadeDuration", &Selectable::fadeDuration)
            .Field("pressedScale", &Selectable::pressedScale)
            .Method("SetInteractable", &Selectable::SetInteractable);
    }
    /// Real seconds since the last frame's drawing, for the control's own animations.
    float frameSeconds() const { return m_frameSeconds; }

private:
    friend class UiTree;
    friend class PointerRouter;
    friend class UiSystem;

    void SetPointerState(bool pressed, bool hovered) {
        m_pressed = pressed;
        m_hovered = hovered;
    }
    /// Moves tint and scale towards the current state.
    void AdvanceTransition(float realSeconds);

    bool m_groupAllows = true;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_settled = false;
    Color m_tint{1.0f};
    float m_scale = 1.0f;
    Color m_fromTint{1.0f};
    Color m_targetTint{1.0f};
    float m_fromScale = 1.0f;
    float m_targetScale = 1.0f;
    /// 0..1 through the current change.
    float m_progress = 1.0f;
    float m_frameSeconds = 0.0f;
};

}
