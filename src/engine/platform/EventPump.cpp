/*
 * Drains SDL's event queue into Input calls and a PumpResult. Opening the devices comes first,
 * since SDL reports gamepad buttons and sensor readings only for opened ones; hot-plug events run
 * that step again. Mouse and finger positions are converted to back-buffer pixels before they are
 * passed on. The finger table and the mouse-down flag persist between polls, so a press in one
 * poll can be matched with its move or release in a later one, and losing focus resets both.
 */
#include "engine/platform/EventPump.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine::platform {
namespace {

// SDL axis values run from -32768 to 32767, so full positive deflection becomes exactly 1.
constexpr float kAxisMax = 32767.0f;

}

EventPump::EventPump(Window& window) : m_window(window) {
    OpenDevices();
}

EventPump::~EventPump() {
    if (m_controller) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
    }
    if (m_accelerometer) {
        SDL_SensorClose(static_cast<SDL_Sensor*>(m_accelerometer));
    }
}

// Fills only the empty slots, so it can be called again on each hot-plug event without disturbing
// a device already in use. The SDL_WasInit checks skip a subsystem that did not start, which
// Window treats as normal.
void EventPump::OpenDevices() {
    if (!m_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // Joysticks without an SDL gamepad mapping are passed over, because the controller API
            // cannot open them.
            if (SDL_IsGameController(i)) {
                m_controller = SDL_GameControllerOpen(i);
                if (m_controller) {
                    Log::Info(std::string("Input: gamepad ") + SDL_GameControllerName(
                                  static_cast<SDL_GameController*>(m_controller)));
                    break;
                }
            }
        }
    }
    if (!m_accelerometer && SDL_WasInit(SDL_INIT_SENSOR)) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                m_accelerometer = SDL_SensorOpen(i);
                break;
            }
        }
    }
}

// Maps SDL's pair of touch device and finger ids to a small number that stays the same while the
// finger is down. With create false an unknown finger gives -1, which callers must check before
// using the result.
int EventPump::FingerFor(long long touchId, long long fingerId, bool create) {
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = m_fingers.find(key); it != m_fingers.end()) {
        return it->second;
    }
    if (!create) {
        return -1;
    }
    // The lowest free number, as phones number their fingers.
    std::set<int> used;
    for (const auto& entry : m_fingers) {
        used.insert(entry.second);
    }
    // With numbers 0 and 2 in use, 0 is rejected and 1 is returned, so a gap left by a lifted
    // finger is filled before the range grows.
    int id = 0;
    while (used.count(id) != 0) {
        ++id;
    }
    m_fingers[key] = id;
    return id;
}

void EventPump::ReleaseFinger(long long touchId, long long fingerId) {
    m_fingers.erase(std::make_pair(touchId, fingerId));
}

PumpResult EventPump::Poll(Input& input) {
    PumpResult result;
    // Sizes are read once per poll, so all positions in the batch share one scale. The minimum of
    // 1 keeps the divisions in fromWindow defined when a window reports a zero size.
    const float windowW = static_cast<float>(std::max(1, m_window.width()));
    const float windowH = static_cast<float>(std::max(1, m_window.height()));
    const float drawW = static_cast<float>(std::max(1, m_window.drawableWidth()));
    const float drawH = static_cast<float>(std::max(1, m_window.drawableHeight()));
    // Window pixels (y down) to back-buffer pixels (y up).
    auto fromWindow = [&](float x, float y) {
        // In a 1280x720 window with a 2560x1440 back buffer, the mouse at (100, 50) becomes (200,
        // 1340): both axes double, then y is measured from the bottom.
        return Vector2(x * drawW / windowW, drawH - y * drawH / windowH);
    };
    // SDL gives finger positions as fractions of the window from 0 to 1, so they scale straight to
    // the back buffer without the window size.
    auto fromNormalised = [&](float x, float y) { return Vector2(x * drawW, drawH - y * drawH); };

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            result.quit = true;
            break;
        // Pause and focus changes overwrite earlier ones in the same poll, so the caller sees the
        // last state and not the sequence.
        case SDL_APP_WILLENTERBACKGROUND:
            result.paused = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            result.paused = false;
            break;
        case SDL_DROPFILE:
            if (event.drop.file) {
                result.droppedFiles.emplace_back(event.drop.file);
                // SDL allocates the dropped path and leaves freeing it to the receiver; the path
                // object has taken its own copy by then.
                SDL_free(event.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: result.focused = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                result.focused = false;
                // Releases that happen while another window has focus may never arrive, so held
                // input is let go here. Clearing the flag and the table as well means a late
                // mouse-up or finger motion from before the loss is ignored until a new press.
                input.ReleaseAll();
                m_mouseDown = false;
                m_fingers.clear();
                break;
            case SDL_WINDOWEVENT_MINIMIZED: result.paused = true; break;
            case SDL_WINDOWEVENT_RESTORED: result.paused = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: result.resized = true; break;
            case SDL_WINDOWEVENT_CLOSE: result.quit = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys without an engine counterpart give an empty optional and are dropped.
            if (auto key = KeyFromScancode(event.key.keysym.scancode)) {
                input.SetKey(*key, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL synthesises from touches are excluded, or one finger would
            // press twice: once as itself and once as the mouse.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseDown = true;
                input.TouchDown(Input::kMouseFingerId, fromWindow(static_cast<float>(event.button.x),
                                                                  static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The flag pairs this release with a press that was accepted above, so a button-up
            // with no such press sends no TouchUp.
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                input.TouchUp(Input::kMouseFingerId, fromWindow(static_cast<float>(event.button.x),
                                                                static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                input.TouchMove(Input::kMouseFingerId, fromWindow(static_cast<float>(event.motion.x),
                                                                  static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_FINGERDOWN: {
            // Only a finger going down may claim a number. Motion and release look it up without
            // creating one, so a finger forgotten on focus loss stays silent until it touches
            // again.
            const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, true);
            input.TouchDown(id, fromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id >= 0) {
                input.TouchMove(id, fromNormalised(event.tfinger.x, event.tfinger.y));
            }
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id >= 0) {
                input.TouchUp(id, fromNormalised(event.tfinger.x, event.tfinger.y));
                // Done after TouchUp has used the number, which the next finger down may then take
                // over.
                ReleaseFinger(event.tfinger.touchId, event.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenDevices();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal event carries the joystick's instance id, unlike an added event, which
            // carries a device index. The comparison ignores the removal of pads other than the
            // open one.
            if (m_controller &&
                event.cdevice.which ==
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(m_controller)))) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
                // The slot must be null before OpenDevices runs below, or that call would skip
                // looking for another connected pad. Buttons and axes are zeroed in between so
                // that nothing held on the old pad carries over to its replacement.
                m_controller = nullptr;
                for (int b = 0; b < Input::kGamepadButtons; ++b) {
                    input.SetGamepadButton(b, false);
                }
                input.SetGamepadAxis(0, 0.0f);
                input.SetGamepadAxis(1, 0.0f);
                OpenDevices();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input.SetGamepadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float value = static_cast<float>(event.caxis.value) / kAxisMax;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                input.SetGamepadAxis(0, value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's stick y grows downwards, so the sign is flipped: pushed fully up, -32767
                // becomes -1 and is passed on as 1.
                input.SetGamepadAxis(1, -value);
            }
            break;
        }
        case SDL_SENSORUPDATE:
            if (m_accelerometer &&
                event.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(m_accelerometer))) {
                const float* d = event.sensor.data;
                // SDL reports metres per second squared; dividing by standard gravity gives
                // multiples of g, so 9.80665 becomes 1.
                input.SetAcceleration(Vector3(d[0], d[1], d[2]) / SDL_STANDARD_GRAVITY);
            }
            break;
        default:
            break;
        }
    }
    return result;
}

}
