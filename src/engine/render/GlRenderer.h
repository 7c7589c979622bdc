#pragma once

#include "engine/render/MachineProfile.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine::platform {
class Window;
}

namespace engine {

/// The OpenGL 3.3 core (or ES 3.0) renderer drawing into a platform::Window's back buffer.
/// Render() draws the frame; the main loop presents it with Window::SwapBuffers() after Engine::Tick().
class GlRenderer : public Renderer {
public:
    /// The window's context must be current and outlive the renderer. Check valid(): a context that
    /// cannot run the renderer (a shader fails, say) gives one that logs and draws nothing.
    /// `probeCache`: where the machine probe's verdict is kept between starts (none: measured every start).
    explicit GlRenderer(platform::Window& window, std::vector<std::filesystem::path> fontDirs = {},
                        std::filesystem::path probeCache = {});
    /// Null with a log line when the renderer is not valid(); the caller then uses NullRenderer.
    static std::unique_ptr<GlRenderer> Create(platform::Window& window, std::vector<std::filesystem::path> fontDirs = {},
                                              std::filesystem::path probeCache = {});
    ~GlRenderer() override;

    bool valid() const { return m_valid; }

    void Render() override;
    int outputWidth() const override;
    int outputHeight() const override;
    void SetVSync(bool on) override;
    bool vsync() const override;
    /// The back buffer as drawn by the last Render(), rows top to bottom; call before SwapBuffers().
    bool ReadFrame(Image& out) override;

    /// On a software rasteriser the 3D image has at most this many pixels (960 x 540), whatever a level
    /// asks: every pixel is paid for on the CPU, and the top levels light each one with up to eight lights.
    static constexpr int kSoftwarePixelBudget = 960 * 540;

    /// Largest multisample count the GPU offers; settings above it are clamped.
    int maxSamples() const;
    /// On a software rasteriser levels draw without multisampling, whatever they ask, unless this allows it.
    void AllowSoftwareMultisampling(bool allow);
    /// On a software rasteriser the interface is kept in a layer and drawn again only where it changed,
    /// unless this forbids it.
    void AllowOverlayLayer(bool allow);
    /// What was measured at start; the default quality level was chosen from it.
    const MachineProfile& machine() const;

private:
    struct Impl;
    bool Init(const std::filesystem::path& probeCache);
    /// Milliseconds one full-screen pass of a lit-surface shader takes at the output size; 0 on failure.
    double ProbePass();
    void RenderCamera(const CameraItem& camera, bool first, int outWidth, int outHeight);

    std::unique_ptr<Impl> m_impl;
    bool m_valid = false;
};

}
