/*
 * Keeps a component in the render scene exactly while it is enabled and a renderer exists.
 */
#include "engine/render/RendererComponent.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void RendererComponent::OnEnable() {
    m_renderer = engine().GetSubsystem<Renderer>();
    if (!m_renderer) {
        return;
    }
    m_renderer->scene().AddSync(this);
    Register(m_renderer->scene());
    // Runs last because an override may use renderer() to load what it draws.
    SyncRenderItems();
}

void RendererComponent::OnDisable() {
    if (!m_renderer) {
        return;
    }
    m_renderer->scene().RemoveSync(this);
    Unregister(m_renderer->scene());
    m_renderer = nullptr;
}

}
