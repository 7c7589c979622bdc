/*
 * Flattens the object hierarchies under the given canvases into arrays of nodes and parts, then
 * answers point and coordinate queries against them. Build drops the previous layout and lets
 * Visit walk each hierarchy depth-first, adding an element before its children, so array order is
 * drawing order and a subtree is one contiguous index range. Placement, alpha, group flags and
 * clip travel down the walk as arguments. The walk also writes results back into rect transforms
 * and controls. Node indices and spans hold only until the next Build.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

// Takes all four corners because under rotation each of them can be an extreme. A 2 by 1 rectangle
// at the origin turned a quarter counter-clockwise has corners (0,0), (0,2), (-1,2) and (-1,0),
// which gives {-1, 0, 1, 2}.
Rect TransformBounds(const Affine2& m, const Rect& r) {
    const Vector2 corners[4] = {Apply(m, r.min()), Apply(m, {r.x + r.width, r.y}), Apply(m, r.max()),
                                Apply(m, {r.x, r.y + r.height})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 lo = glm::max(a.min(), b.min());
    // Holding `hi` at or above `lo` keeps sizes from going negative: spans 0..10 and 20..30 give
    // lo 20 and hi max(20, 10) = 20, so width 0.
    const Vector2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The role cache is the one container not cleared, since it depends on component classes and not
// on the layout.
void UiTree::Build(const std::vector<Canvas*>& canvases, Vector2 screenPixels) {
    m_nodes.clear();
    m_parts.clear();
    m_canvases.clear();
    m_index.clear();
    m_screen = screenPixels;
    for (Canvas* canvas : canvases) {
        UiCanvas entry;
        entry.canvas = canvas;
        entry.scale = canvas->ScaleFactor(screenPixels);
        // Pixels to canvas units: 1920 by 1080 at scale 2 is a canvas of 960 by 540.
        entry.size = screenPixels / entry.scale;
        entry.firstNode = static_cast<int>(m_nodes.size());
        m_canvases.push_back(entry);
        const int index = static_cast<int>(m_canvases.size()) - 1;
        Visit(canvas->gameObject(), -1, index, {0.0f, 0.0f, entry.size.x, entry.size.y}, Affine2(1.0f), Affine2(1.0f),
              1.0f, true, true, false, {});
        m_canvases.back().endNode = static_cast<int>(m_nodes.size());
    }
}

// `typeid` on the reference yields the dynamic class, so the casts run for the first component of
// a concrete class and later ones reuse the answer. Adding classes does not move existing map
// entries, so returned references stay valid.
const UiTree::Roles& UiTree::RolesOf(Component& component) {
    auto [it, added] = m_roles.try_emplace(&typeid(component));
    if (added) {
        Roles& roles = it->second;
        roles.graphic = dynamic_cast<Graphic*>(&component) != nullptr;
        roles.selectable = dynamic_cast<Selectable*>(&component) != nullptr;
        roles.handler = dynamic_cast<PointerHandler*>(&component) != nullptr;
        roles.dropdown = dynamic_cast<Dropdown*>(&component) != nullptr;
        roles.scroll = dynamic_cast<ScrollRect*>(&component) != nullptr;
        roles.pointerEvents = dynamic_cast<PointerEvents*>(&component) != nullptr;
        roles.rect = dynamic_cast<RectTransform*>(&component) != nullptr;
        roles.group = dynamic_cast<CanvasGroup*>(&component) != nullptr;
        roles.slider = dynamic_cast<Slider*>(&component) != nullptr;
    }
    return it->second;
}

// Alpha, flags and clip are by-value or const parameters, so what an element changes reaches its
// own subtree but not its siblings.
void UiTree::Visit(GameObject& object, int parent, int canvas, const Rect& parentRect, const Affine2& parentToCanvas,
                   const Affine2& parentDraw, float alpha, bool interactable, bool blocks, bool clipped, const Rect& clip) {
    // Returning here leaves out the whole subtree, so Find gives -1 for everything in it.
    if (!object.activeSelf() || object.destroyPending()) {
        return;
    }
    UiNode node;
    node.object = &object;
    node.parent = parent;
    node.canvas = canvas;
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    node.firstPart = static_cast<int>(m_parts.size());
    for (const auto& component : object.components()) {
        Component* c = component.get();
        const Roles& roles = RolesOf(*c);
        UiPart part{c};
        part.graphic = roles.graphic ? dynamic_cast<Graphic*>(c) : nullptr;
        // A Graphic is recorded as a graphic alone; its other roles are not looked up.
        if (!part.graphic) {
            part.selectable = roles.selectable ? dynamic_cast<Selectable*>(c) : nullptr;
            // A Selectable doubles as its own handler, so the separate handler cast is needed only
            // for components that are not controls.
            part.handler = part.selectable ? part.selectable : roles.handler ? dynamic_cast<PointerHandler*>(c) : nullptr;
        }
        if (part.graphic || part.handler) {
            // The first Dropdown on the object is kept, and below likewise the first ScrollRect.
            if (part.selectable && !node.dropdown) {
                node.dropdown = roles.dropdown ? dynamic_cast<Dropdown*>(part.selectable) : nullptr;
            } else if (part.handler && !part.selectable) {
                node.scroll = node.scroll ? node.scroll : roles.scroll ? dynamic_cast<ScrollRect*>(c) : nullptr;
                node.holdsPresses = node.holdsPresses || roles.pointerEvents;
            }
            m_parts.push_back(part);
        } else if (auto* asRect = rt || !roles.rect ? nullptr : dynamic_cast<RectTransform*>(c)) {
            // The first RectTransform and the first CanvasGroup count; both are used during this
            // visit and are not stored as parts.
            rt = asRect;
        } else if (auto* asGroup = group || !roles.group ? nullptr : dynamic_cast<CanvasGroup*>(c)) {
            group = asGroup;
        }
    }
    // Taken before any child is visited, which keeps this element's parts contiguous.
    node.endPart = static_cast<int>(m_parts.size());
    Affine2 local(1.0f);
    if (parent < 0) {
        // The canvas itself covers the screen, whatever its own fields say.
        node.rect = parentRect;
    } else {
        // An object without a RectTransform is laid out with anchors on the parent's corners, a
        // centred pivot and no offset or size change.
        const LayoutResult layout = rt ? LayoutInParent(parentRect, rt->anchorMin, rt->anchorMax, rt->pivot,
                                                        rt->anchoredPosition, rt->sizeDelta)
                                       : LayoutInParent(parentRect, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                        {0.0f, 0.0f});
        node.rect = layout.localRect;
        const Transform& t = object.transform();
        const Vector3 offset = t.localPosition();
        // Reduces the 3D rotation to an angle in the canvas plane: a quarter turn about z takes
        // the x axis to (0, 1, 0), and atan2(1, 0) is a quarter turn.
        const Vector3 xAxis = t.localRotation() * Vector3(1.0f, 0.0f, 0.0f);
        const Vector3 scale = t.localScale();
        // Applied right to left: scale, then rotate, then move, so scale and rotation act about
        // the element's local origin.
        local = Translation(layout.pivotPosition + Vector2(offset.x, offset.y)) * Rotation(std::atan2(xAxis.y, xAxis.x)) *
                Scaling({scale.x, scale.y});
    }
    node.toCanvas = parentToCanvas * local;
    Affine2 drawLocal = local;
    // Runs before the node is filled, so a group also affects its own element. Alphas multiply
    // (0.5 inside 0.5 gives 0.25), and the flags can be switched off on the way down but not on
    // again.
    if (group && group->enabled()) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    // A second pass, because a CanvasGroup may come after the controls in component order and
    // `interactable` must be final before it is handed to them.
    for (int i = node.firstPart; i < node.endPart; ++i) {
        const UiPart& part = m_parts[static_cast<std::size_t>(i)];
        if (part.graphic) {
            node.raycastTarget = node.raycastTarget || (part.graphic->enabled() && part.graphic->raycastTarget);
        }
        if (Selectable* selectable = part.selectable) {
            selectable->m_groupAllows = interactable;
            // A control takes touches on its rectangle even when it draws itself without a Graphic.
            node.raycastTarget = node.raycastTarget || selectable->enabled();
            // Goes into the drawing placement only, so a control that shrinks while pressed keeps
            // its full touch area. Children inherit it through `draw`.
            if (selectable->enabled() && selectable->currentScale() != 1.0f) {
                drawLocal = drawLocal * Scaling(Vector2(selectable->currentScale()));
            }
            // Done before the children are visited, so any change it makes to them counts in this
            // same layout.
            if (auto* slider = RolesOf(*selectable).slider ? dynamic_cast<Slider*>(selectable) : nullptr) {
                slider->UpdateVisuals();
            }
        }
    }
    node.drawToCanvas = parentDraw * drawLocal;
    node.alpha = alpha;
    node.interactable = interactable;
    node.blocksRaycasts = blocks;
    node.clipped = clipped;
    node.clip = clip;
    if (rt) {
        rt->m_rect = node.rect;
        rt->m_localToCanvas = node.toCanvas;
    }
    // The node is added before its children so that they can name it as parent. It is reached by
    // index afterwards, since adding children may reallocate the array.
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(node);
    m_index[&object] = index;

    // The clip applies to the children and not to the scroll view itself. It is an axis-aligned
    // box in canvas space, so a rotated scroll view clips to the box around it; nested views clip
    // to their overlap.
    bool childClipped = clipped;
    Rect childClip = clip;
    if (node.scroll && node.scroll->enabled()) {
        const Rect bounds = TransformBounds(node.toCanvas, node.rect);
        childClip = clipped ? Intersect(clip, bounds) : bounds;
        childClipped = true;
    }
    const Rect rect = node.rect;
    const Affine2 toCanvas = node.toCanvas;
    const Affine2 draw = node.drawToCanvas;
    for (const auto& child : object.children()) {
        // A nested Canvas is laid out as a plain element of this one.
        Visit(*child, index, canvas, rect, toCanvas, draw, alpha, interactable, blocks, childClipped, childClip);
    }
    // Known only once the subtree is in: a node at index 4 with three descendants gets end 8.
    m_nodes[static_cast<std::size_t>(index)].end = static_cast<int>(m_nodes.size());
}

int UiTree::Find(const GameObject* object) const {
    auto it = m_index.find(object);
    return it == m_index.end() ? -1 : it->second;
}

// `node` must be a valid index, so a -1 from Find has to be handled by the caller first.
std::span<const UiPart> UiTree::PartsOf(int node) const {
    const UiNode& n = m_nodes[static_cast<std::size_t>(node)];
    return std::span<const UiPart>(m_parts).subspan(static_cast<std::size_t>(n.firstPart),
                                                   static_cast<std::size_t>(n.endPart - n.firstPart));
}

Vector2 UiTree::ScreenToCanvas(int canvas, Vector2 screen) const {
    return screen / m_canvases[static_cast<std::size_t>(canvas)].scale;
}

Vector2 UiTree::ScreenToLocal(int node, Vector2 screen) const {
    const UiNode& n = m_nodes[static_cast<std::size_t>(node)];
    const Vector2 p = ScreenToCanvas(n.canvas, screen);
    // A flattened element (zero scale, for instance) has no inverse. Infinity lies outside every
    // finite rectangle, so Contains turns false.
    if (std::abs(glm::determinant(n.toCanvas)) < 1e-12f) {
        return Vector2(std::numeric_limits<float>::infinity());
    }
    return Apply(glm::inverse(n.toCanvas), p);
}

// Flips y as well as scaling: at scale 2 on a screen 1080 high, canvas point (10, 20) lands on
// (20, 1040).
Affine2 UiTree::CanvasToScreen(int canvas) const {
    const float s = m_canvases[static_cast<std::size_t>(canvas)].scale;
    return Translation({0.0f, m_screen.y}) * Scaling({s, -s});
}

// With y pointing down the clip starts at the rectangle's upper edge: y 20 and height 30 at scale
// 2 on 1080 pixels give y 1080 - 100 = 980 and height 60.
Vector4 UiTree::ScreenClip(int canvas, const Rect& r) const {
    const float s = m_canvases[static_cast<std::size_t>(canvas)].scale;
    return {r.x * s, m_screen.y - (r.y + r.height) * s, r.width * s, r.height * s};
}

// The clip is tested in canvas space and the rectangle in the element's own space, where it stays
// axis-aligned even if the element is rotated.
bool UiTree::Contains(int node, Vector2 screen) const {
    const UiNode& n = m_nodes[static_cast<std::size_t>(node)];
    if (n.clipped && !n.clip.Contains(ScreenToCanvas(n.canvas, screen))) {
        return false;
    }
    return n.rect.Contains(ScreenToLocal(node, screen));
}

// Runs backwards through drawing order, so later canvases come before earlier ones and children
// before their parents. `interactable` is not consulted: a control in a non-interactable group
// still stops the touch from reaching what lies below.
int UiTree::Raycast(Vector2 screen) const {
    for (int i = static_cast<int>(m_nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = m_nodes[static_cast<std::size_t>(i)];
        if (n.raycastTarget && n.blocksRaycasts && Contains(i, screen)) {
            return i;
        }
    }
    return -1;
}

}
