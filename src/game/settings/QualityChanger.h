#pragma once

#include <string>

namespace game {

class FrameGovernor;

/// Carries out the governor's changes: steps the render resolution through its cycle (full, full, 70 %, 50 %
/// of "OriginalX" × "OriginalY") before the quality level drops, stores what it applied and keeps the menu's
/// drop-downs in step.
class QualityChanger {
public:
    /// The position in the resolution cycle; class-wide, kept across scenes for the application's life.
    static inline int CurrentResolution = 3;

    explicit QualityChanger(FrameGovernor& governor) : m_governor(governor) {}

    /// The quality level last set or found; -1 until the first SetQuality.
    int currQuality = -1;
    /// The current level as "3 (High)".
    std::string currentQuality;

    void SetQuality(int level);
    void AddToQuality(int delta);
    void DecreaseQuality() { AddToQuality(-1); }
    void IncreaseQuality() { AddToQuality(1); }

private:
    void RefreshName();
    void SetResolution(float fraction, int dropdownIndex);

    FrameGovernor& m_governor;
};

}
