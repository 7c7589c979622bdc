#pragma once

#include "engine/core/Engine.h"

#include <cstdint>

namespace engine::ui {
class Text;
}

namespace game {

/// The object's position among its parent's children; 0 for a root.
std::int32_t SiblingIndex(const engine::GameObject& object);

/// One sector of the prize wheel: shows its prize; its arc under the pointer selects it.
class WheelPart : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WheelPart>& type);

    engine::Ref<engine::ui::Text> valueText;
    /// The sector's index: its position among its siblings.
    std::int32_t myIndex = 0;

protected:
    void Start() override;
};

/// A dot on the wheel's rim; the pointer ticks as it passes one.
class DotForSound : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DotForSound>& type);
    /// Its sprite; the object's own Image when left empty.
    engine::Ref<engine::GameObject> pointSprite;

protected:
    void Awake() override;
};

/// The drawing order of a wheel element: the sorting order of the canvas on its object.
class SetSortOrder : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SetSortOrder>& type);
    std::int32_t layerID = 8;

protected:
    void Start() override;
};

}
