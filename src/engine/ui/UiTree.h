#pragma once

#include "engine/ui/UiTypes.h"

#include <span>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
class GameObject;
}

namespace engine::ui {

class Canvas;
class Dropdown;
class Graphic;
class PointerHandler;
class ScrollRect;
class Selectable;

/// A UI component of a laid-out element, sorted out once per layout so later passes need no casts.
struct UiPart {
    Component* component = nullptr;
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    PointerHandler* handler = nullptr;
};

/// One active element of an interface after layout.
struct UiNode {
    GameObject* object = nullptr;
    /// Index of the parent node, -1 for a canvas root.
    int parent = -1;
    /// One past the last node of this element's subtree.
    int end = 0;
    int canvas = 0;
    /// Element space to canvas space: where touches are tested.
    Affine2 toCanvas{1.0f};
    /// The same with the pressed scale of a control applied: where it is drawn.
    Affine2 drawToCanvas{1.0f};
    /// The element's rectangle in its own space, canvas units.
    Rect rect;
    /// Product of the canvas groups above and on it.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Some enabled Graphic here takes touches.
    bool raycastTarget = false;
    /// Canvas-space rectangle that clips it (a scroll view above).
    bool clipped = false;
    Rect clip;
    /// Its UI components, in component order: UiTree::parts() from firstPart to endPart.
    int firstPart = 0;
    int endPart = 0;
    ScrollRect* scroll = nullptr;
    Dropdown* dropdown = nullptr;
    /// A PointerEvents component is here: a press on it shows pressed until the finger lifts.
    bool holdsPresses = false;
};

struct UiCanvas {
    Canvas* canvas = nullptr;
    /// Screen pixels per canvas unit.
    float scale = 1.0f;
    /// Canvas units.
    Vector2 size{0.0f};
    int firstNode = 0;
    int endNode = 0;
};

/// The interfaces of the loaded scenes laid out for one screen size: every active element in drawing
/// order (canvases by sorting order, then hierarchy order), with its placement, for drawing and for
/// finding what a finger touches.
class UiTree {
public:
    /// Lays out the canvases (already in drawing order) for a screen of `screenPixels`.
    void Build(const std::vector<Canvas*>& canvases, Vector2 screenPixels);

    const std::vector<UiNode>& nodes() const { return m_nodes; }
    const std::vector<UiCanvas>& canvases() const { return m_canvases; }
    Vector2 screenPixels() const { return m_screen; }
    /// Node of an object, or -1 when it is not laid out (inactive, not under a canvas).
    int Find(const GameObject* object) const;
    std::span<const UiPart> PartsOf(int node) const;
    const std::vector<UiPart>& parts() const { return m_parts; }

    /// Screen pixels (origin bottom-left, y up) to a node's own space.
    Vector2 ScreenToLocal(int node, Vector2 screen) const;
    Vector2 ScreenToCanvas(int canvas, Vector2 screen) const;
    /// Canvas space to screen pixels with the origin top-left, y down (what DrawList2D uses).
    Affine2 CanvasToScreen(int canvas) const;
    /// A canvas-space rectangle as a DrawList2D clip: x, y, width, height from the screen's top-left.
    Vector4 ScreenClip(int canvas, const Rect& canvasRect) const;

    /// The topmost node that takes touches at a screen point, or -1. Canvas groups that do not block,
    /// scroll-view clipping and inactive objects are respected.
    int Raycast(Vector2 screen) const;
    /// Whether a screen point lies inside a node's rectangle and clip.
    bool Contains(int node, Vector2 screen) const;

private:
    /// Which UI roles a component class plays, found once per class: the casts are most of a layout's cost.
    struct Roles {
        bool graphic = false;
        bool selectable = false;
        bool handler = false;
        bool dropdown = false;
        bool scroll = false;
        bool pointerEvents = false;
        bool rect = false;
        bool group = false;
        bool slider = false;
    };
    const Roles& RolesOf(Component& component);
    void Visit(GameObject& object, int parent, int canvas, const Rect& parentRect, const Affine2& parentToCanvas,
               const Affine2& parentDraw, float alpha, bool interactable, bool blocks, bool clipped, const Rect& clip);

    std::vector<UiNode> m_nodes;
    std::vector<UiPart> m_parts;
    std::vector<UiCanvas> m_canvases;
    std::unordered_map<const GameObject*, int> m_index;
    std::unordered_map<const std::type_info*, Roles> m_roles;
    Vector2 m_screen{0.0f};
};

}
