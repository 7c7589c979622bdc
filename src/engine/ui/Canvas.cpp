/*
 * Works out how many screen pixels a canvas unit covers, and keeps a canvas listed with the
 * UiSystem from OnEnable to OnDisable.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// On a 2400 x 1080 screen with a 1920 x 1080 reference, match 0 gives 1.25, match 1 gives 1 and
// match 0.5 gives about 1.118, the square root of 1.25. A size of zero or less yields 1, because
// its ratio would have no usable logarithm.
float Canvas::ComputeScaleFactor(Vector2 screenPixels, Vector2 reference, float match) {
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    // Interpolating the logarithms keeps the result symmetric: twice as wide and half as tall cancel out.
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screenPixels.x / reference.x);
    const float logHeight = std::log2(screenPixels.y / reference.y);
    // Twice as wide and half as tall means logarithms of 1 and -1; at m = 0.5 they sum to 0, a
    // scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

// The system is handed a reference to this object, so OnDisable has to take it back. Without a
// UiSystem both do nothing.
void Canvas::OnEnable() {
    if (auto* ui = engine().GetSubsystem<UiSystem>()) {
        ui->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (auto* ui = engine().GetSubsystem<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Method("SetAlpha", &CanvasGroup::SetAlpha)
        .Method("SetInteractable", &CanvasGroup::SetInteractable)
        .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}
