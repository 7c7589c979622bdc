#pragma once

#include "engine/core/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTree.h"

#include <memory>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Scene;
}

namespace engine::ui {

class Dropdown;

/// Turns the frame's touches into pointer events on UI elements. Every finger (the mouse is one more)
/// owns its own press: it keeps the element it pressed until it lifts, whatever other fingers do.
class PointerRouter {
public:
    /// Canvas units a finger travels before a scroll view takes its press over.
    static constexpr float kDragThreshold = 16.0f;

    /// Routes this frame's touches against a freshly built tree; false when no finger went down, moved or
    /// lifted, so nothing can have changed the interface.
    bool Process(const std::vector<Touch>& touches, const UiTree& tree);
    /// Sets the pressed and hovered states of the tree's controls from the fingers now down.
    void UpdateControlStates(const UiTree& tree) const;
    /// Ends every press on objects of a scene that is going away, without events.
    void Forget(const Scene& scene);
    /// The open drop-down list's entry under a finger, or -1.
    int PopupHighlight(const Dropdown& dropdown, const UiTree& tree) const;
    /// Number of fingers being tracked.
    std::size_t pointerCount() const { return m_pointers.size(); }

    /// The open drop-down of the tree (the last one drawn), or null.
    static Dropdown* OpenDropdown(const UiTree& tree, int* node = nullptr);
    /// The open list's rectangle in its canvas.
    static Rect PopupRect(const Dropdown& dropdown, int node, const UiTree& tree);

private:
    struct Target {
        GameObject* object = nullptr;
        std::weak_ptr<void> lifetime;
        bool alive() const { return object && !lifetime.expired(); }
        void Reset() { *this = {}; }
    };
    struct Pointer {
        int fingerId = 0;
        Vector2 position{0.0f};
        Vector2 pressPosition{0.0f};
        Target press;
        Target drag;
        bool dragging = false;
        bool takenOver = false;
        /// The finger went down on an open drop-down list.
        Target popup;
        int popupItem = -1;
    };

    Pointer& Begin(int fingerId, Vector2 position, const UiTree& tree);
    void Move(Pointer& pointer, Vector2 position, const UiTree& tree);
    void End(Pointer& pointer, Vector2 position, const UiTree& tree);
    /// The finger went away without lifting (focus lost) or its element left: up without click.
    void Cancel(Pointer& pointer, const UiTree& tree);
    /// True when a press or drag ended because its element went away.
    bool DropDeadTargets(Pointer& pointer, const UiTree& tree);

    /// The object that takes a press at a screen point: the nearest from the touched one upwards that
    /// has a press handler.
    static GameObject* PressTargetAt(Vector2 screen, const UiTree& tree);
    PointerEventData EventFor(const Pointer& pointer, const GameObject& target, const UiTree& tree, Vector2 previous) const;

    std::vector<Pointer> m_pointers;
};

}
