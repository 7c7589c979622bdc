#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

/// Calls `onPointerDown` when a finger presses the element and `onPointerUp` when it lifts, wherever it
/// is by then: a finger that slides off keeps the press. With several fingers on it, the first one down
/// and the last one up count. Deactivating the object while pressed ends the press (with onPointerUp).
class PointerEvents : public Component, public PointerHandler {
public:
    Event onPointerDown;
    Event onPointerUp;

    bool isHeld() const { return m_fingers > 0; }
    int heldFingers() const { return m_fingers; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    static void Describe(TypeBuilder<PointerEvents>& type);

private:
    int m_fingers = 0;
};

}
