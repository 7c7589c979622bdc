#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Slides the camera in x and y to stay over the target, keeping its own z.
class CameraFollow2D : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraFollow2D>& type);

    engine::Ref<engine::GameObject> target;
    /// The camera's own placement, taken at start; it lives exactly as long as this component.
    engine::Transform* cam = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;
};

}
