/*
 * Publishes a camera's settings to the renderer's scene while it is enabled, and converts between
 * world and screen points. The scene works from m_item, into which SyncRenderItems copies the
 * public fields. The conversions do not use that item: they rebuild the view from the live
 * transform, fields and output size.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("renderPostProcessing", &Camera::renderPostProcessing)
        .Field("allowDynamicResolution", &Camera::allowDynamicResolution)
        .Field("depth", &Camera::depth);
}

Camera* Camera::main(const Engine& engine) {
    // Tagged objects whose camera is missing or disabled are skipped, so the first usable one
    // wins.
    for (GameObject* object : engine.FindGameObjectsWithTag("MainCamera")) {
        if (Camera* camera = object->GetComponent<Camera>(); camera && camera->isActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    // Set before the item is added, so the scene does not receive it without a transform. The
    // renderer is kept so that OnDisable unregisters from the same one; without a renderer,
    // registration is skipped.
    m_item.transform = &transform();
    m_renderer = engine().GetSubsystem<Renderer>();
    if (m_renderer) {
        m_renderer->scene().AddSync(this);
        m_renderer->scene().Add(&m_item);
    }
    SyncRenderItems();
}

void Camera::OnDisable() {
    if (m_renderer) {
        m_renderer->scene().RemoveSync(this);
        m_renderer->scene().Remove(&m_item);
        // Makes a repeated disable do nothing.
        m_renderer = nullptr;
    }
}

void Camera::SyncRenderItems() {
    m_item.fieldOfView = fieldOfView;
    m_item.nearClip = nearClipPlane;
    m_item.farClip = farClipPlane;
    m_item.clear = clearFlags;
    m_item.backgroundColor = backgroundColor;
    m_item.postProcessing = renderPostProcessing;
    m_item.allowDynamicResolution = allowDynamicResolution;
    // Rounds to the nearest whole number, halves away from zero: 0.5 becomes 1, while 0.1 and 0.4
    // both become 0 and so no longer order two cameras.
    m_item.depth = static_cast<int>(std::lround(depth));
}

Vector2 Camera::screenSize() const {
    if (const Renderer* r = engine().GetSubsystem<Renderer>()) {
        return {static_cast<float>(r->outputWidth()), static_cast<float>(r->outputHeight())};
    }
    const Application& app = engine().application();
    return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

ViewSetup Camera::view() const {
    const Vector2 size = screenSize();
    // A 1920x1080 output gives an aspect of about 1.78; the floor of 1 avoids dividing by a zero
    // height.
    return CameraMath::Setup(transform().position(), transform().rotation(), fieldOfView,
                             size.x / std::max(size.y, 1.0f), nearClipPlane, farClipPlane);
}

// Each call rebuilds the matrices, so for many points it is cheaper to take view() once and call
// CameraMath directly.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector2 size = screenSize();
    return CameraMath::WorldToScreen(view(), world, size.x, size.y);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 size = screenSize();
    return CameraMath::ScreenToWorld(view(), screen, size.x, size.y);
}

}
