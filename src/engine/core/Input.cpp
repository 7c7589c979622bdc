/*
 * Holds the current and previous state of keys and gamepad buttons, so a press edge is the
 * difference between the two, and carries touches through their phases. BeginFrame has to run
 * before a frame's events are fed in: it copies current state to previous and drops finished
 * touches, after which the setters change the current side. Queries read this state without
 * altering it.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kStickDeadZone = 0.25f;

float KeyAxis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Turns an analog value into -1, 0 or 1: 0.2 gives 0, while 0.25 and 0.9 both give 1, because the
// dead zone excludes its own limit.
float StickAxis(float value) {
    if (std::abs(value) < kStickDeadZone) {
        return 0.0f;
    }
    return value < 0.0f ? -1.0f : 1.0f;
}

}

bool Input::anyKey() const {
    return std::any_of(m_keys.begin(), m_keys.end(), [](bool down) { return down; });
}

bool Input::GetGamepadButton(int index) const {
    return index >= 0 && index < kGamepadButtons && m_buttons[static_cast<std::size_t>(index)];
}

// GetGamepadButton checks the range first, so an index outside it never reaches the previous-state
// array.
bool Input::GetGamepadButtonDown(int index) const {
    return GetGamepadButton(index) && !m_previousButtons[static_cast<std::size_t>(index)];
}

float Input::GetAxisRaw(std::string_view axis) const {
    float keys = 0.0f;
    float stick = 0.0f;
    if (axis == "Horizontal") {
        keys = KeyAxis(GetKey(Key::LeftArrow) || GetKey(Key::A), GetKey(Key::RightArrow) || GetKey(Key::D));
        stick = StickAxis(m_stick[0]);
    } else if (axis == "Vertical") {
        keys = KeyAxis(GetKey(Key::DownArrow) || GetKey(Key::S), GetKey(Key::UpArrow) || GetKey(Key::W));
        stick = StickAxis(m_stick[1]);
    } else {
        return 0.0f;
    }
    // Keys win over the stick. Opposite keys cancel to 0, and then the stick decides.
    return keys != 0.0f ? keys : stick;
}

float Input::GetStickRaw(int axis) const {
    return axis >= 0 && axis < 2 ? StickAxis(m_stick[static_cast<std::size_t>(axis)]) : 0.0f;
}

void Input::BeginFrame() {
    m_previousKeys = m_keys;
    m_previousButtons = m_buttons;
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0.0f);
    }
}

void Input::SetGamepadButton(int index, bool down) {
    if (index >= 0 && index < kGamepadButtons) {
        m_buttons[static_cast<std::size_t>(index)] = down;
    }
}

void Input::SetGamepadAxis(int axis, float value) {
    if (axis >= 0 && axis < 2) {
        m_stick[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
    }
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& touch : m_touches) {
        // An ended touch stays listed until the next BeginFrame. Skipping it lets the same finger
        // land again within that frame as a new entry. The returned pointer is good only until
        // m_touches changes.
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended) {
            return &touch;
        }
    }
    return nullptr;
}

void Input::TouchDown(int fingerId, Vector2 position) {
    if (Touch* existing = FindTouch(fingerId)) {
        existing->position = position;
        return;
    }
    m_touches.push_back(Touch{fingerId, position, Vector2(0.0f), TouchPhase::Began});
}

void Input::TouchMove(int fingerId, Vector2 position) {
    if (Touch* touch = FindTouch(fingerId)) {
        // Deltas add up over several moves in one frame: x going 10, 14, 20 gives 4 + 6 = 10.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        // A touch that began this frame keeps Began, so readers don't miss its start.
        if (touch->phase != TouchPhase::Began) {
            touch->phase = TouchPhase::Moved;
        }
    }
}

void Input::TouchUp(int fingerId, Vector2 position) {
    if (Touch* touch = FindTouch(fingerId)) {
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        touch->phase = TouchPhase::Ended;
    }
}

// The previous-state arrays stay as they are, so keys held until now report GetKeyUp until the
// next BeginFrame, which also removes the canceled touches.
void Input::ReleaseAll() {
    m_keys.fill(false);
    m_buttons.fill(false);
    m_stick.fill(0.0f);
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Canceled;
    }
}

}
