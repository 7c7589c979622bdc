#pragma once

#include <memory>
#include <string>

namespace engine::platform {

/// Which OpenGL flavour the context speaks.
enum class GraphicsApi { OpenGL33Core, OpenGLES30 };

/// Plain settings that build a Window.
struct WindowSettings {
    std::string title = "Stuntline";
    /// Window size in screen pixels; landscape by default.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = false;
    /// A window that is never shown: an offscreen GL context for tests and tools.
    bool hidden = false;
    GraphicsApi api = GraphicsApi::OpenGL33Core;
};

/// An SDL2 window with its OpenGL context, current on the creating thread.
/// Without a display SDL falls back to its offscreen EGL driver, so a context can still be made.
class Window {
public:
    /// Null (with a log line) when SDL or the GL context cannot start.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the GL back buffer in pixels (may differ from the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Size of the window in screen pixels, the space of mouse and touch positions.
    int width() const;
    int height() const;

    /// Refresh rate of the display the window is on, in hertz; 0 when the display does not say.
    int refreshRate() const;
    /// 1 frame of sync when on, none when off; false when the driver refuses.
    bool SetVSync(bool on);
    bool vsync() const { return m_vsync; }
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return m_fullscreen; }
    /// Resizes the window (in windowed mode) to screen pixels.
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);

    /// Shows the drawn frame.
    void SwapBuffers();
    /// The GL implementation's own description, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string rendererName() const;
    GraphicsApi api() const { return m_api; }
    /// The SDL_Window*, for the event pump; opaque here.
    void* nativeHandle() const { return m_window; }

private:
    Window() = default;

    void* m_window = nullptr;
    void* m_context = nullptr;
    GraphicsApi m_api = GraphicsApi::OpenGL33Core;
    bool m_vsync = false;
    bool m_fullscreen = false;
};

}
