#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Lets scene buttons show and hide an object (a pause panel, a notice): bound calls reach components, not
/// objects. Acts on `target`, or on its own object when `target` is empty; it may sit on an inactive object.
class ActiveSwitch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ActiveSwitch>& type);

    engine::Ref<engine::GameObject> target;

    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    void SetActive(bool active);
};

}
