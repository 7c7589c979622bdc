#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

/// Facts about the running application and the device it runs on.
class Application {
public:
    explicit Application(std::filesystem::path persistentDataPath);

    /// The player's data folder (save file, preference database); created if missing.
    const std::filesystem::path& persistentDataPath() const { return m_persistentDataPath; }
    const std::string& productName() const { return m_productName; }
    /// "Linux", "Windows", "Android"...
    std::string platform() const;
    bool isMobilePlatform() const { return false; }
    /// Physical memory of the device, in MB.
    int systemMemorySize() const;

    /// A real check of the network on desktop (a default route exists), unless a test overrides it.
    NetworkReachability internetReachability() const;
    void OverrideReachability(std::optional<NetworkReachability> reachability) { m_reachability = reachability; }

    /// Frames per second the main loop aims at; -1 = as fast as the display allows.
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    bool isFocused() const { return m_focused; }
    bool isPaused() const { return m_paused; }

    void Quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    /// Screen size in pixels, landscape on desktop.
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    /// The window reports its drawable size here.
    void SetScreenSize(int width, int height) {
        m_screenWidth = width;
        m_screenHeight = height;
    }
    ScreenOrientation orientation() const { return ScreenOrientation::LandscapeLeft; }

private:
    friend class Engine;

    std::filesystem::path m_persistentDataPath;
    std::string m_productName = "Stuntline";
    std::optional<NetworkReachability> m_reachability;
    int m_targetFrameRate = -1;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
    bool m_focused = true;
    bool m_paused = false;
    bool m_quitRequested = false;
};

/// The data folder the game uses when none is given: $XDG_DATA_HOME/stuntline or ~/.local/share/stuntline.
std::filesystem::path DefaultPersistentDataPath();

}
