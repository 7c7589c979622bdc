#pragma once

namespace game {

/// Counts full turns of the chassis from its z angle, observed once per physics step: passing upside down
/// (210°–220°, also between two observations) arms a flip, reaching either side of upright (above 320° or
/// below 30°) then counts it, at most once per pass.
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
    void Reset() {
        flip = false;
        m_hasLast = false;
    }

    /// A flip is armed (the chassis passed upside down).
    bool flip = false;

private:
    /// The previous observation, degrees.
    float m_last = 0.0f;
    bool m_hasLast = false;
};

}
