#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The player's vehicle: turns the controls into drive, brake, lean and jump, counts flips, leans the
/// rider and lets the rider go after a crash.
class Motorcycle_Controller : public engine::Component {
public:
    // Class-wide run flags; they keep their values across scene loads.
    /// A crash has been declared; the controller reacts once.
    static inline bool crash = false;
    /// The controller has already let the rider go.
    static inline bool crashed = false;
    /// The countdown has ended; the run is live.
    static inline bool GameStart = false;
    /// The player may steer.
    static inline bool isControllable = true;
};

}
