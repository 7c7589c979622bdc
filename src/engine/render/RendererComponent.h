#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderScene.h"

namespace engine {

class Renderer;

/// Base of the components that draw: finds the renderer, registers while enabled and copies its
/// fields into its items just before each frame is drawn.
class RendererComponent : public Component, public RenderSync {
public:
    /// Drawing order among blended things (sprites, text, particles); higher draws later, on top.
    int sortingOrder = 0;
    void SetSortingOrder(int order) { sortingOrder = order; }

    /// The renderer this component draws with, or null when the engine has none.
    Renderer* renderer() const { return m_renderer; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds this component's items to the scene (called once per enable).
    virtual void Register(RenderScene& scene) = 0;
    virtual void Unregister(RenderScene& scene) = 0;

private:
    Renderer* m_renderer = nullptr;
};

}
