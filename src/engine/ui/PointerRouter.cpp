/*
 * Turns each frame's touches into calls on the handlers of UI objects. Process keeps one Pointer
 * per finger and passes it through Begin, Move, and End or Cancel; Begin fixes the press and drag
 * targets, and later events go to those wherever the finger is. An open dropdown list comes first
 * and takes the finger for itself. Handlers run game code that may destroy objects, so targets and
 * handlers carry lifetimes that are checked before use, and calls work from copies of the pointer.
 * PopupHighlight and UpdateControlStates only read the pointers left by Process.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <unordered_map>

namespace engine::ui {
namespace {

enum class Role { Press, Drag };

using Handlers = std::vector<std::pair<PointerHandler*, std::weak_ptr<void>>>;

/// The handlers of an object's enabled components that take a role; from the tree's parts when the object
/// is laid out, else (an object that just went inactive) from its components.
Handlers HandlersOf(const GameObject& object, const UiTree& tree, Role role) {
    Handlers found;
    auto consider = [&](Component& component, PointerHandler* handler) {
        if (handler && component.isActiveAndEnabled() && (role == Role::Press ? handler->HandlesPress() : handler->HandlesDrag())) {
            // The lifetime goes along because an earlier handler in the list may destroy the
            // component of a later one.
            found.emplace_back(handler, component.lifetime());
        }
    };
    if (const int node = tree.Find(&object); node >= 0) {
        for (const UiPart& part : tree.PartsOf(node)) {
            consider(*part.component, part.handler);
        }
    } else {
        for (const auto& component : object.components()) {
            consider(*component, dynamic_cast<PointerHandler*>(component.get()));
        }
    }
    return found;
}

// Climbs from the node to the root and stops at the first object with an enabled handler for the
// role. Press and drag are searched separately, so a button inside a scrolling list gives two
// different objects.
GameObject* NearestWith(int node, const UiTree& tree, Role role) {
    for (int i = node; i >= 0; i = tree.nodes()[static_cast<std::size_t>(i)].parent) {
        GameObject* object = tree.nodes()[static_cast<std::size_t>(i)].object;
        if (!HandlersOf(*object, tree, role).empty()) {
            return object;
        }
    }
    return nullptr;
}

}

Dropdown* PointerRouter::OpenDropdown(const UiTree& tree, int* node) {
    // Scanning from the end lets the last node in tree order win if several lists are open. `node`
    // is written only when one is found.
    for (int i = static_cast<int>(tree.nodes().size()) - 1; i >= 0; --i) {
        Dropdown* dropdown = tree.nodes()[static_cast<std::size_t>(i)].dropdown;
        if (dropdown && dropdown->isExpanded() && dropdown->isActiveAndEnabled()) {
            if (node) {
                *node = i;
            }
            return dropdown;
        }
    }
    return nullptr;
}

// The result is in the dropdown's canvas space, so points must pass through ScreenToCanvas before
// they are compared with it.
Rect PointerRouter::PopupRect(const Dropdown& dropdown, int node, const UiTree& tree) {
    const UiNode& n = tree.nodes()[static_cast<std::size_t>(node)];
    return dropdown.ListRect(TransformBounds(n.toCanvas, n.rect), tree.canvases()[static_cast<std::size_t>(n.canvas)].size);
}

GameObject* PointerRouter::PressTargetAt(Vector2 screen, const UiTree& tree) {
    const int hit = tree.Raycast(screen);
    return hit < 0 ? nullptr : NearestWith(hit, tree, Role::Press);
}

// Fills in the event as the target sees it. If the target is not in the tree, the local fields
// stay zero and only the screen positions are set. `over` stays false; End sets it.
PointerEventData PointerRouter::EventFor(const Pointer& pointer, const GameObject& target, const UiTree& tree,
                                         Vector2 previous) const {
    PointerEventData event;
    event.fingerId = pointer.fingerId;
    event.screenPosition = pointer.position;
    event.pressScreenPosition = pointer.pressPosition;
    const int node = tree.Find(&target);
    if (node >= 0) {
        event.localRect = tree.nodes()[static_cast<std::size_t>(node)].rect;
        event.localPosition = tree.ScreenToLocal(node, pointer.position);
        event.localPressPosition = tree.ScreenToLocal(node, pointer.pressPosition);
        // Both points go through the present transform, so an element that moves by itself under a
        // resting finger reports no movement.
        event.localDelta = event.localPosition - tree.ScreenToLocal(node, previous);
    }
    return event;
}

// Returns true when something may have changed: a touch that is not stationary, a dropped target
// or a different number of fingers. A single finger resting on a living element gives false.
bool PointerRouter::Process(const std::vector<Touch>& touches, const UiTree& tree) {
    const std::size_t before = m_pointers.size();
    bool active = false;
    // Fingers that vanished without lifting (focus lost) and elements that left end their presses.
    for (std::size_t i = 0; i < m_pointers.size();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == m_pointers[i].fingerId; });
        if (!present) {
            Cancel(m_pointers[i], tree);
            // The erase moves the next pointer into slot i, so i does not advance here.
            m_pointers.erase(m_pointers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The call comes first in the expression; after `active ||` it would be skipped as soon as
        // one pointer had been active.
        active = DropDeadTargets(m_pointers[i], tree) || active;
        ++i;
    }
    for (const Touch& touch : touches) {
        auto it = std::find_if(m_pointers.begin(), m_pointers.end(), [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
        if (it != m_pointers.end() && touch.phase == TouchPhase::Began) {
            // The same finger id again without an end seen in between.
            Cancel(*it, tree);
            m_pointers.erase(it);
            it = m_pointers.end();
        }
        // A finger can go down, move and even lift within one frame; its first position is where it began.
        const Vector2 start = touch.position - touch.deltaPosition;
        Pointer* pointer = nullptr;
        active = active || touch.phase != TouchPhase::Stationary;
        if (it != m_pointers.end()) {
            // A known finger continues. An unknown one that already reports Ended went down and up
            // within the frame, so it still gets a Begin and then an End.
            pointer = &*it;
        } else if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) {
            pointer = &Begin(touch.fingerId, start, tree);
        } else {
            // An unknown finger that moves, rests or is cancelled has no press here and must not
            // start one halfway.
            continue;
        }
        if (touch.position != pointer->position) {
            Move(*pointer, touch.position, tree);
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // Copied because the erase below shifts the pointers while it compares, which would
            // change an id read through `pointer`.
            const int id = pointer->fingerId;
            if (touch.phase == TouchPhase::Ended) {
                End(*pointer, touch.position, tree);
            } else {
                Cancel(*pointer, tree);
            }
            std::erase_if(m_pointers, [id](const Pointer& p) { return p.fingerId == id; });
        }
    }
    return active || before != m_pointers.size();
}

// Registers the finger, finds its targets and sends the press. The returned reference points into
// m_pointers and holds only until a pointer is added or erased.
PointerRouter::Pointer& PointerRouter::Begin(int fingerId, Vector2 position, const UiTree& tree) {
    m_pointers.push_back({});
    const std::size_t slot = m_pointers.size() - 1;
    {
        Pointer& pointer = m_pointers[slot];
        pointer.fingerId = fingerId;
        pointer.position = position;
        pointer.pressPosition = position;
    }
    int popupNode = -1;
    // While a list is open, the press stops here and reaches no element beneath. A finger beside
    // the list stays tracked without targets until it lifts.
    if (Dropdown* open = OpenDropdown(tree, &popupNode)) {
        const Rect list = PopupRect(*open, popupNode, tree);
        const Vector2 p = tree.ScreenToCanvas(tree.nodes()[static_cast<std::size_t>(popupNode)].canvas, position);
        Pointer& pointer = m_pointers[slot];
        if (list.Contains(p)) {
            pointer.popup = {&open->gameObject(), open->lifetime()};
            // Remembered so that End can require the lift to be on the same item.
            pointer.popupItem = open->ItemAt(list, p);
        } else {
            // A tap beside an open list only closes it.
            open->Hide();
        }
        return pointer;
    }
    const int hit = tree.Raycast(position);
    if (hit < 0) {
        // Touching nothing still leaves a pointer, so the finger's later touches are recognised
        // and no press starts when it slides onto an element.
        return m_pointers[slot];
    }
    GameObject* press = NearestWith(hit, tree, Role::Press);
    GameObject* drag = NearestWith(hit, tree, Role::Drag);
    {
        Pointer& pointer = m_pointers[slot];
        if (press) {
            pointer.press = {press, press->lifetime()};
        }
        if (drag) {
            pointer.drag = {drag, drag->lifetime()};
        }
    }
    // Handlers run game code: they see a copy of the pointer's state.
    Pointer snapshot = m_pointers[slot];
    if (press) {
        // `position` also serves as the previous position, so a press reports no movement.
        const PointerEventData event = EventFor(snapshot, *press, tree, position);
        for (auto& [handler, lifetime] : HandlersOf(*press, tree, Role::Press)) {
            if (!lifetime.expired()) {
                handler->OnPointerDown(event);
            }
        }
    }
    // Checked again because a press handler may just have destroyed the drag target.
    if (drag && snapshot.drag.alive()) {
        bool atOnce = false;
        for (auto& [handler, lifetime] : HandlersOf(*drag, tree, Role::Drag)) {
            atOnce = atOnce || handler->DragsAtOnce();
        }
        if (atOnce) {
            // With the flag already set, Move skips the distance test and sends OnDrag from the
            // first movement. takenOver stays false, so a press on the same finger can still end
            // in a click.
            m_pointers[slot].dragging = true;
            const PointerEventData event = EventFor(snapshot, *drag, tree, position);
            for (auto& [handler, lifetime] : HandlersOf(*drag, tree, Role::Drag)) {
                if (!lifetime.expired()) {
                    handler->OnBeginDrag(event);
                }
            }
        }
    }
    return m_pointers[slot];
}

// Records the position and, once the finger has gone far enough from where it pressed, drives the
// drag target. The move that crosses the threshold sends both OnBeginDrag and OnDrag.
void PointerRouter::Move(Pointer& pointer, Vector2 position, const UiTree& tree) {
    const Vector2 previous = pointer.position;
    pointer.position = position;
    // The position is stored before this return because PopupHighlight reads it for a finger on a
    // list.
    if (pointer.popup.object || !pointer.drag.alive()) {
        return;
    }
    GameObject* drag = pointer.drag.object;
    if (!pointer.dragging) {
        const int node = tree.Find(drag);
        const float scale = node >= 0 ? tree.canvases()[static_cast<std::size_t>(tree.nodes()[static_cast<std::size_t>(node)].canvas)].scale : 1.0f;
        // The threshold is in canvas units and the distance in screen pixels: at a scale of 2,
        // twice as many pixels are needed. The distance is measured straight from the press point,
        // so jitter does not add up.
        if (glm::distance(position, pointer.pressPosition) < kDragThreshold * scale) {
            return;
        }
        pointer.dragging = true;
        const Pointer snapshot = pointer;
        const PointerEventData begin = EventFor(snapshot, *drag, tree, previous);
        for (auto& [handler, lifetime] : HandlersOf(*drag, tree, Role::Drag)) {
            if (!lifetime.expired()) {
                handler->OnBeginDrag(begin);
            }
        }
        // A press on another object loses its click to the drag. When one object takes both, it
        // keeps the press and may still be clicked.
        if (snapshot.press.alive() && snapshot.press.object != drag) {
            pointer.takenOver = true;
            for (auto& [handler, lifetime] : HandlersOf(*snapshot.press.object, tree, Role::Press)) {
                if (!lifetime.expired()) {
                    handler->OnPressTakenOver(snapshot.fingerId);
                }
            }
        }
    }
    const Pointer snapshot = pointer;
    // OnBeginDrag or OnPressTakenOver may have destroyed the target, so a fresh copy is checked
    // before OnDrag.
    if (!snapshot.drag.alive()) {
        return;
    }
    const PointerEventData event = EventFor(snapshot, *drag, tree, previous);
    for (auto& [handler, lifetime] : HandlersOf(*drag, tree, Role::Drag)) {
        if (!lifetime.expired()) {
            handler->OnDrag(event);
        }
    }
}

// Sends the up, then the click if it still counts, then the end of the drag. Process removes the
// pointer afterwards.
void PointerRouter::End(Pointer& pointer, Vector2 position, const UiTree& tree) {
    pointer.position = position;
    const Pointer snapshot = pointer;
    if (snapshot.popup.alive()) {
        int node = tree.Find(snapshot.popup.object);
        if (auto* dropdown = snapshot.popup.object->GetComponent<Dropdown>(); dropdown && node >= 0 && dropdown->isExpanded()) {
            const Rect list = PopupRect(*dropdown, node, tree);
            const int item = dropdown->ItemAt(list, tree.ScreenToCanvas(tree.nodes()[static_cast<std::size_t>(node)].canvas, position));
            // Press and lift must name the same item: pressed on 2 and lifted on 3, nothing is
            // chosen and the list stays open. Negative means no item.
            if (item >= 0 && item == snapshot.popupItem) {
                // The list is closed before the value is set, so code that reacts to the new value
                // finds it collapsed.
                dropdown->Hide();
                dropdown->SetValue(item);
            }
        }
        return;
    }
    if (snapshot.press.alive()) {
        PointerEventData event = EventFor(snapshot, *snapshot.press.object, tree, position);
        // Worked out before any handler runs, since OnPointerUp could move or remove elements. It
        // compares the nearest press targets, so lifting over a child of the pressed object
        // counts.
        event.over = PressTargetAt(position, tree) == snapshot.press.object;
        // One list serves both the up and the click; the lifetimes are checked in each loop
        // because an up handler may destroy a component before its click.
        const auto handlers = HandlersOf(*snapshot.press.object, tree, Role::Press);
        for (const auto& [handler, lifetime] : handlers) {
            if (!lifetime.expired()) {
                handler->OnPointerUp(event);
            }
        }
        if (event.over && !snapshot.takenOver) {
            for (const auto& [handler, lifetime] : handlers) {
                if (!lifetime.expired()) {
                    handler->OnPointerClick(event);
                }
            }
        }
    }
    if (snapshot.dragging && snapshot.drag.alive()) {
        const PointerEventData event = EventFor(snapshot, *snapshot.drag.object, tree, position);
        for (const auto& [handler, lifetime] : HandlersOf(*snapshot.drag.object, tree, Role::Drag)) {
            if (!lifetime.expired()) {
                handler->OnEndDrag(event);
            }
        }
    }
}

// Ends a press without a click. Targets still alive get OnPointerUp with `over` false, and
// OnEndDrag if a drag was running.
void PointerRouter::Cancel(Pointer& pointer, const UiTree& tree) {
    const Pointer snapshot = pointer;
    // Cleared before the calls, so while handlers run the pointer no longer holds what is being
    // ended.
    pointer.press.Reset();
    pointer.drag.Reset();
    pointer.dragging = false;
    // Handlers are looked up even on an object that has just gone inactive, so a held press is let go.
    auto handlersOf = [](const GameObject& object, bool press) {
        Handlers found;
        for (const auto& component : object.components()) {
            auto* handler = dynamic_cast<PointerHandler*>(component.get());
            if (handler && component->enabled() && (press ? handler->HandlesPress() : handler->HandlesDrag())) {
                found.emplace_back(handler, component->lifetime());
            }
        }
        return found;
    };
    if (snapshot.press.alive()) {
        const PointerEventData event = EventFor(snapshot, *snapshot.press.object, tree, snapshot.position);
        for (const auto& [handler, lifetime] : handlersOf(*snapshot.press.object, true)) {
            if (!lifetime.expired()) {
                handler->OnPointerUp(event);
            }
        }
    }
    if (snapshot.dragging && snapshot.drag.alive()) {
        const PointerEventData event = EventFor(snapshot, *snapshot.drag.object, tree, snapshot.position);
        for (const auto& [handler, lifetime] : handlersOf(*snapshot.drag.object, false)) {
            if (!lifetime.expired()) {
                handler->OnEndDrag(event);
            }
        }
    }
}

// Lets go of targets that were destroyed or left the tree, and returns whether there were any.
// Press and drag are judged apart: if a pressed row vanishes from a list that is being dragged,
// the drag goes on.
bool PointerRouter::DropDeadTargets(Pointer& pointer, const UiTree& tree) {
    const bool pressGone = pointer.press.object && (!pointer.press.alive() || tree.Find(pointer.press.object) < 0);
    const bool dragGone = pointer.drag.object && (!pointer.drag.alive() || tree.Find(pointer.drag.object) < 0);
    if (!pressGone && !dragGone) {
        return false;
    }
    // A temporary pointer carries just the lost targets into Cancel, which would otherwise clear
    // the surviving one too. Destroyed targets get no calls there; living ones outside the tree
    // are told.
    Pointer gone;
    gone.fingerId = pointer.fingerId;
    gone.position = pointer.position;
    gone.pressPosition = pointer.pressPosition;
    if (pressGone) {
        gone.press = pointer.press;
        pointer.press.Reset();
    }
    if (dragGone) {
        gone.drag = pointer.drag;
        // Passed on so that OnEndDrag is sent only if OnBeginDrag was.
        gone.dragging = pointer.dragging;
        pointer.drag.Reset();
        pointer.dragging = false;
    }
    Cancel(gone, tree);
    return true;
}

// Drops the targets that belong to the scene without calling their handlers. The pointers stay, so
// the fingers remain known until they lift.
void PointerRouter::Forget(const Scene& scene) {
    for (Pointer& pointer : m_pointers) {
        for (Target* target : {&pointer.press, &pointer.drag, &pointer.popup}) {
            // The lifetime is tested first because `object` is a plain pointer and may be read
            // only while its object exists.
            if (target->alive() && target->object->scene() == &scene) {
                target->Reset();
            }
        }
    }
}

// The list item under the finger that pressed this dropdown's list, from its present position, or
// -1 if there is no such finger or the dropdown is not in the tree.
int PointerRouter::PopupHighlight(const Dropdown& dropdown, const UiTree& tree) const {
    const int node = tree.Find(&dropdown.gameObject());
    if (node < 0) {
        return -1;
    }
    const Rect list = PopupRect(dropdown, node, tree);
    for (const Pointer& pointer : m_pointers) {
        if (pointer.popup.object == &dropdown.gameObject()) {
            return dropdown.ItemAt(list, tree.ScreenToCanvas(tree.nodes()[static_cast<std::size_t>(node)].canvas, pointer.position));
        }
    }
    return -1;
}

// Gathers the state of each touched object from all fingers, then writes it to every selectable in
// the tree, so controls no finger touches are set back as well.
void PointerRouter::UpdateControlStates(const UiTree& tree) const {
    struct State {
        bool pressed = false;
        bool hovered = false;
    };
    std::unordered_map<const GameObject*, State> states;
    for (const Pointer& pointer : m_pointers) {
        // A finger that belongs to a list neither presses nor hovers what lies beneath it.
        GameObject* under = pointer.popup.object ? nullptr : PressTargetAt(pointer.position, tree);
        if (pointer.press.alive() && !pointer.takenOver) {
            // A held pointer-event press shows pressed even after the finger slid off.
            const int node = tree.Find(pointer.press.object);
            const bool held = node >= 0 && tree.nodes()[static_cast<std::size_t>(node)].holdsPresses;
            if (under == pointer.press.object || held) {
                states[pointer.press.object].pressed = true;
            }
        }
        // Covers a finger that slid onto an object other than the one it pressed, or that began on
        // nothing.
        if (under && under != pointer.press.object) {
            states[under].hovered = true;
        }
    }
    for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
        auto it = states.find(tree.nodes()[i].object);
        const State state = it == states.end() ? State{} : it->second;
        for (const UiPart& part : tree.PartsOf(static_cast<int>(i))) {
            if (part.selectable) {
                // Pressed wins over hovered: with one finger holding a button and another sliding
                // onto it, only the pressed state is passed on.
                part.selectable->SetPointerState(state.pressed, state.hovered && !state.pressed);
            }
        }
    }
}

}
