#pragma once

#include "engine/core/Math.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left, y up.
    Vector2 position{0.0f};
    /// Screen pixels moved since the last frame.
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// The player's controls for the current frame: keys, touches (the mouse acts as one finger), the first
/// gamepad and the device's acceleration. The window feeds it; tests and recorded runs feed it the same way.
class Input {
public:
    static constexpr int kGamepadButtons = 16;
    static constexpr int kMouseFingerId = 1000;

    bool GetKey(Key key) const { return m_keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_keys[Index(key)] && !m_previousKeys[Index(key)]; }
    bool GetKeyUp(Key key) const { return !m_keys[Index(key)] && m_previousKeys[Index(key)]; }
    bool anyKey() const;

    /// Gamepad button by index (SDL game controller numbering), held now.
    bool GetGamepadButton(int index) const;
    bool GetGamepadButtonDown(int index) const;

    /// "Horizontal" or "Vertical": -1, 0 or 1 from arrows/WASD, or the gamepad stick beyond its dead zone.
    float GetAxisRaw(std::string_view axis) const;
    /// The gamepad's left stick alone: -1, 0 or 1 beyond its dead zone; axis 0 = x, 1 = y (up positive).
    float GetStickRaw(int axis) const;

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return m_touches; }
    bool touchSupported() const { return true; }
    bool multiTouchEnabled() const { return true; }

    /// Device acceleration in g, x to the right of the screen, y up the screen.
    Vector3 acceleration() const { return m_acceleration; }

    // Feeding: called before a frame begins.
    /// Ends the previous frame: ended touches go, moved ones become stationary, key edges reset.
    void BeginFrame();
    void SetKey(Key key, bool down) { m_keys[Index(key)] = down; }
    void SetGamepadButton(int index, bool down);
    /// Stick axes in [-1, 1]: 0 = left x, 1 = left y (up positive).
    void SetGamepadAxis(int axis, float value);
    void SetAcceleration(const Vector3& acceleration) { m_acceleration = acceleration; }
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    /// Lifts every finger and releases every key and button (focus lost).
    void ReleaseAll();

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Touch* FindTouch(int fingerId);

    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeyCount> m_keys{};
    std::array<bool, kKeyCount> m_previousKeys{};
    std::array<bool, kGamepadButtons> m_buttons{};
    std::array<bool, kGamepadButtons> m_previousButtons{};
    std::array<float, 2> m_stick{};
    std::vector<Touch> m_touches;
    Vector3 m_acceleration{0.0f, 0.0f, -1.0f};
};

}
