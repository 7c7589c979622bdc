/*
 * Holds the small components placed on the wheel's elements. A sector finds its prize by its place
 * among its siblings, so the order of children in the scene must follow the prize list. The dot
 * component only keeps an object reference; the tick itself comes from OrvaneWheel when the
 * selected sector changes.
 */
#include "game/rewards/WheelPart.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/rewards/OrvaneWheelConfig.h"

#include <string>

namespace game {

std::int32_t SiblingIndex(const engine::GameObject& object) {
    const engine::GameObject* parent = object.parent();
    if (!parent) {
        return 0;
    }
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        if (parent->GetChild(i) == &object) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

void WheelPart::Describe(engine::TypeBuilder<WheelPart>& type) {
    type.Field("valueText", &WheelPart::valueText).Field("myIndex", &WheelPart::myIndex);
}

void WheelPart::Start() {
    // The computed position replaces whatever index the scene supplied.
    myIndex = SiblingIndex(gameObject());
    OrvaneWheelConfig* config = OrvaneWheelConfig::Instance(engine());
    // A child beyond the end of the prize list logs a warning and keeps the text it already had.
    if (!config || myIndex < 0 || myIndex >= static_cast<std::int32_t>(config->prizes.size())) {
        engine::Log::Warning("WheelPart: sector " + std::to_string(myIndex) + " has no prize");
        return;
    }
    if (valueText) {
        valueText->SetText(std::to_string(config->prizes[static_cast<std::size_t>(myIndex)]));
    }
}

void DotForSound::Describe(engine::TypeBuilder<DotForSound>& type) {
    type.Field("pointSprite", &DotForSound::pointSprite);
}

void DotForSound::Awake() {
    // The fallback is assigned only when the scene left the reference empty.
    if (!pointSprite) {
        pointSprite = &gameObject();
    }
}

void SetSortOrder::Describe(engine::TypeBuilder<SetSortOrder>& type) {
    type.Field("layerID", &SetSortOrder::layerID);
}

void SetSortOrder::Start() {
    // Without a canvas on the same object the order is not applied.
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
        canvas->sortingOrder = layerID;
    }
}

}
