#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Input;
}

namespace engine::platform {

class Window;

/// What happened to the application during one poll, for the main loop to pass on to the Engine.
struct PumpResult {
    /// The player closed the window (or the system asked the app to end).
    bool quit = false;
    /// The back buffer changed size.
    bool resized = false;
    /// Set when the window gained (true) or lost (false) focus during the poll.
    std::optional<bool> focused;
    /// Set when the app was minimised or sent to the background (true) or came back (false).
    std::optional<bool> paused;
    /// Files the player dropped on the window, in the order dropped.
    std::vector<std::filesystem::path> droppedFiles;
};

/// Reads SDL's events and feeds keys, the mouse (as finger Input::kMouseFingerId), touches, the first
/// gamepad and the accelerometer into engine::Input. Positions are back-buffer pixels, origin bottom-left.
class EventPump {
public:
    explicit EventPump(Window& window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Feeds every pending event; call once before each Engine::Tick (which clears the per-frame state at
    /// its end).
    PumpResult Poll(Input& input);

private:
    int FingerFor(long long touchId, long long fingerId, bool create);
    void ReleaseFinger(long long touchId, long long fingerId);
    void OpenDevices();

    Window& m_window;
    void* m_controller = nullptr;
    void* m_accelerometer = nullptr;
    bool m_mouseDown = false;
    std::map<std::pair<long long, long long>, int> m_fingers;
};

}
