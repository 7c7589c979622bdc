#pragma once

namespace game {

/// Counts full turns of the chassis from its z angle: passing upside down (210°–220°) arms a flip,
/// reaching either side of upright (above 320° or below 30°) then counts it, at most once per pass.
class FlipDetector {
public:
    enum class Result {
        None,
        /// Came round past 320°: the flip effect's offset is drawn from the "over the top" ranges.
        FlipPast320,
        /// Came back below 30°.
        FlipBelow30,
    };

    /// `zDegrees` is the chassis's Euler z, 0 ≤ z < 360.
    Result Observe(float zDegrees);
    bool armed() const { return flip; }
    void Reset() { flip = false; }

    /// A flip is armed (the chassis passed upside down).
    bool flip = false;
};

}
