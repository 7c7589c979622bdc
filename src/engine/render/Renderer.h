#pragma once

#include "engine/core/Subsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <filesystem>

namespace engine {

/// What the last frame cost the renderer.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    /// Size of the 3D image actually drawn, in pixels (after render scale and dynamic resolution).
    int sceneWidth = 0;
    int sceneHeight = 0;
    int frames = 0;
    /// Pixels the interface overlay blended over the image.
    std::int64_t overlayBlendedPixels = 0;
};

/// Draws the registered scene items from each camera, then the 2D overlay, once per frame in Render().
/// Components find it with engine().GetSubsystem<Renderer>(). GlRenderer draws; NullRenderer (headless)
/// accepts the same calls and draws nothing.
class Renderer : public Subsystem {
public:
    explicit Renderer(std::vector<std::filesystem::path> fontDirs = {}) : m_fonts(std::move(fontDirs)) {}

    RenderScene& scene() { return m_scene; }
    RenderSettings& settings() { return m_settings; }
    const RenderSettings& settings() const { return m_settings; }
    QualitySettings& quality() { return m_quality; }
    const QualitySettings& quality() const { return m_quality; }
    FontLibrary& fonts() { return m_fonts; }
    RenderAssets& assets() { return m_assets; }

    /// Screen-space triangles drawn over the 3D image after post-processing; the list must stay alive
    /// (the UI keeps its own). Read during Render(), so a UI that fills it earlier in the frame is current.
    void SetOverlay(const DrawList2D* list) { m_overlay = list; }

    /// Factor on the size of cameras that allow dynamic resolution, 0.25..1.
    void SetDynamicResolutionScale(float scale);
    float dynamicResolutionScale() const { return m_dynamicScale; }
    /// The render resolution in pixels (the game's full-screen resolution); the image is stretched to
    /// the output. 0 × 0 follows the output size.
    void SetResolution(int width, int height);
    /// Output (back-buffer) size in pixels; the null renderer reports what it was told.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    /// The size the 3D image is composed at before render scale: the resolution, or the output size.
    int resolutionWidth() const { return m_resolutionWidth > 0 ? m_resolutionWidth : outputWidth(); }
    int resolutionHeight() const { return m_resolutionHeight > 0 ? m_resolutionHeight : outputHeight(); }

    /// Vertical sync: 1 frame when on, none when off.
    virtual void SetVSync(bool on) = 0;
    virtual bool vsync() const = 0;

    /// Reads the frame just drawn (call after the engine's frame, before presenting). False if none.
    virtual bool ReadFrame(Image& out) = 0;
    /// ReadFrame, written as a PNG; false with a log line on failure.
    bool SaveScreenshot(const std::filesystem::path& file);

    const RenderStats& stats() const { return m_stats; }
    /// True for the headless renderer.
    virtual bool isNull() const { return false; }

protected:
    const DrawList2D* overlay() const { return m_overlay; }
    RenderStats m_stats;

private:
    RenderScene m_scene;
    RenderSettings m_settings;
    QualitySettings m_quality;
    FontLibrary m_fonts;
    RenderAssets m_assets;
    const DrawList2D* m_overlay = nullptr;
    float m_dynamicScale = 1.0f;
    int m_resolutionWidth = 0;
    int m_resolutionHeight = 0;
};

}
