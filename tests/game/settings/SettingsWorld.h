#pragma once

#include "SceneTest.h"

#include "engine/render/Renderer.h"

#include <stdexcept>
#include <string>

// The whole game headless on a fresh data folder, with helpers for the settings panels: open them with their
// real buttons, pick drop-down entries and flip switches with a finger.
class SettingsWorld : public testing_support::SceneTest {
protected:
    static constexpr int kLevel1 = 1;
    static constexpr int kHome = 19;
    static constexpr const char* kSettings = "Canvas/Settings";
    static constexpr const char* kGraphics = "Canvas/Settings/GraphicsPanel/Card/";

    /// Loads a scene and runs the frames in which its components start.
    void Open(int buildIndex);
    /// Home's settings button, then (for the graphics menu) the panel's GRAPHICS button.
    void OpenSettingsPanel();
    void OpenGraphicsMenu();
    /// Taps a drop-down open, then taps its entry `index`, and runs the frame after.
    void Pick(const std::string& dropdownPath, int index);
    /// Taps a switch of the graphics menu by its field name ("HDR", "vSync", ...), and runs the frame after.
    void Flip(const std::string& toggleName);

    /// An object of the active scene by path from a root, active or not; fails the test when missing.
    engine::GameObject& Any(const std::string& path);
    bool Shown(const std::string& path) { return Any(path).activeInHierarchy(); }
    /// A component of an object of the active scene, shown or hidden; fails the test when missing.
    template <class T>
    T& PartOf(const std::string& path) {
        T* part = Any(path).GetComponent<T>();
        if (!part) {
            throw std::runtime_error("'" + path + "' has no component of the wanted type");
        }
        return *part;
    }
    engine::Renderer& renderer();
    /// Writes the save record of a player who has done the tutorial, so that a level's run starts.
    void WriteTutorialDoneRecord();
};
