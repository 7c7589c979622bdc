/*
 * Mirrors a light component into the render item it registers with the renderer's scene while
 * enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows);
}

void Light::OnEnable() {
    // Set before the item is added, so the scene does not receive one without a transform.
    m_item.transform = &transform();
    m_renderer = engine().GetSubsystem<Renderer>();
    if (m_renderer) {
        m_renderer->scene().AddSync(this);
        m_renderer->scene().Add(&m_item);
    }
    SyncRenderItems();
}

// Withdraws both pointers given to the scene; clearing m_renderer makes a repeated call harmless.
void Light::OnDisable() {
    if (m_renderer) {
        m_renderer->scene().RemoveSync(this);
        m_renderer->scene().Remove(&m_item);
        m_renderer = nullptr;
    }
}

// Copies the public fields, so edits reach the item only when this runs.
void Light::SyncRenderItems() {
    m_item.type = type;
    m_item.color = color;
    m_item.intensity = intensity;
    m_item.range = range;
    m_item.shadows = shadows;
}

}
