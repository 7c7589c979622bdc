#pragma once

namespace game {

/// The governor's thresholds.
struct FrameGovernorSettings {
    /// A quality level changed by other means than the governor switches the governor off.
    bool disableAfterManualQualityChange = true;
    /// Frames per second; a measured rate strictly below it is too low.
    float minAcceptableFramerate = 20.0f;
    /// Measurements too low in a row, plus one, before a step down.
    int timeBeforeQualityDowngrade = 5;
};

}
