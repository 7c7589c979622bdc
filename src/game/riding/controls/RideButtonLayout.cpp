/*
 * Repositions and scales the riding buttons to match the player's options. Awake records each
 * button's placement as authored, and Apply runs every frame but does work only when the hand or
 * the size has changed. It starts from a copy of the recorded placements each time, so repeated
 * changes never build on one another, and Place writes the result to the objects.
 */
#include "game/riding/controls/RideButtonLayout.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace game {

void RideButtonLayout::Describe(engine::TypeBuilder<RideButtonLayout>& type) {
    type.Field("buttons", &RideButtonLayout::buttons).Field("keepOrder", &RideButtonLayout::keepOrder);
}

void RideButtonLayout::Awake() {
    for (engine::GameObject* button : buttons) {
        auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        // Values follow the order of Placement's members. Four of them are vectors of the same
        // type, so a mix-up would still compile.
        m_authored.push_back({engine::Ref<engine::GameObject>(button), rect->anchorMin, rect->anchorMax, rect->pivot,
                              rect->anchoredPosition, button->transform().localScale()});
    }
    // Before the first frame is drawn.
    Apply();
}

void RideButtonLayout::Apply() {
    const ControlOptions& options = m_options.Read(engine().preferences());
    // m_applied forces the first pass, even when the stored options equal the members' initial
    // values.
    if (m_applied && options.leftHanded == m_leftHanded && options.buttonSize == m_size) {
        return;
    }
    m_applied = true;
    m_leftHanded = options.leftHanded;
    m_size = options.buttonSize;
    const float scale = ButtonScale(m_size);
    std::vector<Placement> placed = m_authored;
    for (Placement& p : placed) {
        // Scaled about the corner it is pinned to, so a large button keeps its margin from the edges.
        p.anchoredPosition *= scale;
        p.scale *= scale;
        if (m_leftHanded) {
            // Reflects x about the middle of the screen: anchor 1, pivot 1 and position -40 become
            // 0, 0 and 40.
            p.anchorMin.x = 1.0f - p.anchorMin.x;
            p.anchorMax.x = 1.0f - p.anchorMax.x;
            // Reflection reverses the two ends: 0.7 to 0.9 becomes 0.3 to 0.1, so they are swapped
            // to keep the minimum below the maximum.
            std::swap(p.anchorMin.x, p.anchorMax.x);
            p.pivot.x = 1.0f - p.pivot.x;
            p.anchoredPosition.x = -p.anchoredPosition.x;
        }
    }
    // Mirroring reverses a pair: left to right at 40 and 200 from the left edge becomes -40 and
    // -200 from the right, with the first now outermost. Swapping their places restores the order.
    // Each button keeps its own scale, and a pair not fully found among the recorded buttons stays
    // merely mirrored.
    if (m_leftHanded && keepOrder.size() == 2) {
        auto find = [&](const engine::GameObject* object) {
            return std::find_if(placed.begin(), placed.end(),
                                [&](const Placement& p) { return p.button.get() == object; });
        };
        auto first = find(keepOrder[0]);
        auto second = find(keepOrder[1]);
        if (first != placed.end() && second != placed.end() && first != second) {
            std::swap(first->anchorMin, second->anchorMin);
            std::swap(first->anchorMax, second->anchorMax);
            std::swap(first->pivot, second->pivot);
            std::swap(first->anchoredPosition, second->anchoredPosition);
        }
    }
    for (const Placement& p : placed) {
        if (engine::GameObject* button = p.button) {
            Place(*button, p);
        }
    }
}

void RideButtonLayout::Place(engine::GameObject& button, const Placement& placement) {
    if (auto* rect = button.GetComponent<engine::ui::RectTransform>()) {
        rect->anchorMin = placement.anchorMin;
        rect->anchorMax = placement.anchorMax;
        rect->pivot = placement.pivot;
        rect->anchoredPosition = placement.anchoredPosition;
    }
    button.transform().SetLocalScale(placement.scale);
}

}
