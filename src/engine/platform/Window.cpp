/*
 * Creates an SDL window together with its OpenGL context and wraps later size, sync and display
 * calls on it. Creation goes in a fixed order: SDL's video subsystem, GL attributes, window,
 * context, and finally the Window object that owns both handles. The cached sync and full-screen
 * flags change only after SDL accepts a request, so they describe what is in force and not what
 * was asked for.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace engine::platform {
namespace {

SDL_Window* AsWindow(void* handle) {
    return static_cast<SDL_Window*>(handle);
}

// Starts SDL once per process; later windows find video running and return early. The hints are
// set before the subsystems start so that they are in place when devices are detected.
bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Touches are reported as touches; the mouse is fed separately as its own finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction is off too, so a mouse click does not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps a device's accelerometer out of the joystick list; EventPump reads it through the
    // sensor API.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: SDL video did not start: ") + SDL_GetError());
        return false;
    }
    // Optional devices: their absence is normal on desktops and servers.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    return true;
}

}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (!StartVideo()) {
        return nullptr;
    }
    const bool es = settings.api == GraphicsApi::OpenGLES30;
    // GL attributes are global to SDL and persist between windows, so leftovers from an earlier
    // one are cleared. They must all be set before SDL_CreateWindow, which uses them to choose the
    // pixel format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every camera draws into an image of its own with its own depth, so the screen needs none; without
    // it a software rasteriser copies and overlays the screen on its fast 8-bit path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // High-DPI support lets the back buffer have more pixels than the window's nominal size, which
    // is why the drawable and window sizes are queried separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (settings.fullscreen) {
        // The desktop variant covers the screen at its current resolution instead of switching the
        // display mode.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Zero or negative sizes fall back one by one: a width of 0 with a height of 600 gives
    // 1280x600.
    const int width = settings.width > 0 ? settings.width : 1280;
    const int height = settings.height > 0 ? settings.height : 720;
    SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             width, height, flags);
    if (!sdlWindow) {
        Log::Error(std::string("Window: could not create the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Log::Error(std::string("Window: could not create the GL context: ") + SDL_GetError());
        // No Window owns the handle yet, so it has to be destroyed by hand on this path.
        SDL_DestroyWindow(sdlWindow);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window());
    window->m_window = sdlWindow;
    window->m_context = context;
    window->m_api = settings.api;
    window->m_fullscreen = settings.fullscreen;
    // Needs a current context, which SDL_GL_CreateContext has just provided. A refusal does not
    // fail creation; vsync() then stays false.
    window->SetVSync(settings.vsync);
    return window;
}

// The context goes before the window it was created for. SDL itself is left running, so other
// windows keep working.
Window::~Window() {
    if (m_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window) {
        SDL_DestroyWindow(AsWindow(m_window));
    }
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(AsWindow(m_window), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(AsWindow(m_window), &w, &h);
    return h;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(m_window), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(m_window), &w, &h);
    return h;
}

// A failed query and an unspecified rate both give 0, so callers must handle 0 before dividing by
// the result.
int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(AsWindow(m_window), &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Window::SetVSync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        // Many displays (a virtual X server, say) have none to offer; the main loop then paces by sleeping.
        Log::Info(std::string("Window: vertical sync could not be ") + (on ? "enabled: " : "disabled: ") +
                  SDL_GetError());
        return false;
    }
    m_vsync = on;
    return true;
}

void Window::SetFullscreen(bool fullscreen) {
    // On refusal the early return keeps m_fullscreen at its previous value.
    if (SDL_SetWindowFullscreen(AsWindow(m_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: full-screen change refused: ") + SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
}

void Window::SetSize(int width, int height) {
    // Both sizes must be positive; otherwise the whole request is ignored, not just the bad
    // dimension.
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(AsWindow(m_window), width, height);
    }
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(AsWindow(m_window), title.c_str());
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(AsWindow(m_window));
}

std::string Window::rendererName() const {
    // Read through SDL so this module needs no GL loader of its own.
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Needs this window's context to be current. A missing entry point or a null reply from GL
    // both end as an empty string.
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}
