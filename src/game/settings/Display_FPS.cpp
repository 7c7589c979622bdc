/*
 * Measures and draws the frame time: Update smooths it and LateUpdate formats and draws the
 * result. The formatting and size helpers are free functions that need no engine.
 */
#include "game/settings/Display_FPS.h"

#include "engine/ui/UiSystem.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace game {

namespace {

constexpr float kSmoothing = 0.1f;

// NaN and the infinities are handled first, because printf would write them in its own spelling.
std::string WholeNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "∞" : "-∞";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    return buffer;
}

}

std::string FormatFrameTime(float deltaTime) {
    const double ms = static_cast<double>(deltaTime) * 1000.0;
    char buffer[32];
    // Rounding before printing settles ties away from zero. A frame of 0.0166 seconds gives "16.6
    // ms (60 fps)", and 0 gives "0.0 ms (∞ fps)".
    std::snprintf(buffer, sizeof buffer, "%.1f", std::round(ms * 10.0) / 10.0);
    const double fps = deltaTime == 0.0f ? std::numeric_limits<double>::infinity() : 1.0 / static_cast<double>(deltaTime);
    return std::string(buffer) + " ms (" + WholeNumber(fps) + " fps)";
}

int FrameTimeFontSize(int screenHeight) {
    // Multiplying first loses less: 1075 gives 2150 / 30 = 71, while 1075 / 30 * 2 would give 70.
    return screenHeight * 2 / 30;
}

void Display_FPS::Describe(engine::TypeBuilder<Display_FPS>& type) {
    type.Field("deltaTime", &Display_FPS::deltaTime)
        .Field("color", &Display_FPS::color)
        .Field("alignment", &Display_FPS::alignment)
        .Field("fontStyle", &Display_FPS::fontStyle);
}

int Display_FPS::fontSize() const {
    return FrameTimeFontSize(engine().application().screenHeight());
}

void Display_FPS::Update() {
    // A frozen game keeps the last reading.
    if (engine().time().timeScale() > 0.0f) {
        // Moves a tenth of the way to the new time: from 0.020, a frame of 0.030 gives 0.021.
        deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * kSmoothing;
    }
}

void Display_FPS::LateUpdate() {
    auto* ui = engine().GetSubsystem<engine::ui::UiSystem>();
    if (!ui) {
        return;
    }
    const float size = static_cast<float>(fontSize());
    const float width = static_cast<float>(engine().application().screenWidth());
    ui->DrawLabel(text(), {0.0f, 0.0f, width, size}, size, color, alignment, fontStyle);
}

}
