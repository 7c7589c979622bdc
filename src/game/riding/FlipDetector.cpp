#include "game/riding/FlipDetector.h"

namespace game {

FlipDetector::Result FlipDetector::Observe(float z) {
    if (z > 210.0f && z < 220.0f) {
        flip = true;
    }
    if (z > 320.0f && flip) {
        flip = false;
        return Result::FlipPast320;
    }
    if (z < 30.0f && flip) {
        flip = false;
        return Result::FlipBelow30;
    }
    return Result::None;
}

}
