#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderEnums.h"

namespace engine {

class Renderer;

/// A directional light (shining along its object's +z, the scene's sun, casting the shadow) or a point
/// light. Colour, intensity and range may change at any time.
class Light : public Component, public RenderSync {
public:
    LightType type = LightType::Directional;
    /// Linear RGB.
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    /// Metres; point lights only.
    float range = 10.0f;
    /// Directional lights only.
    bool shadows = true;

    static void Describe(TypeBuilder<Light>& type);
    void SyncRenderItems() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightItem m_item;
    Renderer* m_renderer = nullptr;
};

}
