/*
 * Looks the CanvasGroup up on each call, so reading and writing alpha follow a group added or
 * removed later.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {

void Graphic::SetAlpha(float alpha) {
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else {
        color.a = alpha;
    }
}

float Graphic::GetAlpha() const {
    const auto* group = GetComponent<CanvasGroup>();
    return group ? group->alpha : color.a;
}

}
