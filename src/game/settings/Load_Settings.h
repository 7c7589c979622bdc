#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"

#include <string>

namespace game {

/// Placed in every scene: when it starts it writes the first-run graphics values once, then applies the
/// stored graphics settings to the scene (frame-time display, post-processing, fog, dynamic resolution,
/// vertical sync, HDR; with `isFirstScene` also the resolution, anti-aliasing and quality level).
class Load_Settings : public engine::Component {
public:
    /// Also apply the resolution, the anti-aliasing and the quality level.
    bool isFirstScene = true;
    /// Colour, anchor and style of the frame-time display.
    engine::Color fpsColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::ui::TextAnchor alignment = engine::ui::TextAnchor::UpperRight;
    engine::ui::FontStyle fontStyle = engine::ui::FontStyle::Bold;

    static void Describe(engine::TypeBuilder<Load_Settings>& type);

    /// Adds the frame-time display when "Display FPS" is 1, removes it otherwise.
    void Update_DisplayFPS();

    /// Object switches for menu buttons; the argument is the object's path from a root of the scene.
    void Enable_Object(std::string target);
    void Disable_Object(std::string target);
    void Toggle_Object(std::string target);

    /// Writes the first-run values unless "The First Run" is 1.
    static void WriteFirstRunValues(engine::Engine& engine);

protected:
    void Start() override;

private:
    void ApplyFirstSceneSettings();
};

/// An object of the active scene by path from a root, active or not; null (logged) when there is none.
engine::GameObject* FindSceneObject(engine::Engine& engine, const std::string& path, const char* caller);

}
