#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"

#include <string>

namespace game {

/// "{0:0.0} ms ({1:0.} fps)" for a frame time in seconds: the milliseconds with one decimal and the rate
/// in whole frames a second, both rounded half away from zero.
std::string FormatFrameTime(float deltaTime);
/// The display's font size for a screen height, in pixels: 2 × height ÷ 30, in whole numbers.
int FrameTimeFontSize(int screenHeight);

/// The frame-time display, added to and removed from the Load_Settings object as "Display FPS" says. It
/// smooths the real frame time and draws it in a one-line label across the top of the screen.
class Display_FPS : public engine::Component {
public:
    /// The smoothed frame time, seconds.
    float deltaTime = 0.0f;
    engine::Color color{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::ui::TextAnchor alignment = engine::ui::TextAnchor::UpperLeft;
    engine::ui::FontStyle fontStyle = engine::ui::FontStyle::Normal;

    static void Describe(engine::TypeBuilder<Display_FPS>& type);

    /// What the label shows now, and at what size.
    std::string text() const { return FormatFrameTime(deltaTime); }
    int fontSize() const;

protected:
    void Update() override;
    void LateUpdate() override;
};

}
