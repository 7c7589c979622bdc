#pragma once

namespace game {

/// What the advertising manager asks of the prize wheel on the object named "FortuneWheel" when an
/// extra-spin advertisement has closed. The wheel implements it beside engine::Component; a missing wheel
/// means the spin is not paid.
class ExtraSpin {
public:
    virtual ~ExtraSpin() = default;
    /// Starts a spin, as the advertisement paid for it.
    virtual void OnClickSpin() = 0;
};

}
