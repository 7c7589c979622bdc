#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/CameraMath.h"
#include "engine/render/RenderEnums.h"

namespace engine {

class Renderer;

/// A perspective camera looking along its object's +z. The scene's main one is on the object tagged
/// "MainCamera".
class Camera : public Component, public RenderSync {
public:
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    /// Metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    /// Linear RGBA, for SolidColor.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Bloom, tone mapping and vignette for this camera.
    bool renderPostProcessing = true;
    bool allowDynamicResolution = false;
    /// Cameras draw in increasing depth.
    float depth = 0.0f;

    static void Describe(TypeBuilder<Camera>& type);

    /// The enabled camera on the object tagged "MainCamera", or null.
    static Camera* main(const Engine& engine);

    /// Output pixels, origin bottom-left; z is metres in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point under a pixel at `screen.z` metres in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The view this frame, for the output's aspect ratio.
    ViewSetup view() const;
    /// Output size in pixels: the renderer's, else the application's screen.
    Vector2 screenSize() const;

    void SyncRenderItems() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraItem m_item;
    Renderer* m_renderer = nullptr;
};

}
