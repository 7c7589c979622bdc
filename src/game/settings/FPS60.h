#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Raises the target frame rate on phones, where the platform's own cap is lower than the display can show.
class FPS60 : public engine::Component {
public:
    static constexpr int kMobileTargetFrameRate = 300;

    static void Describe(engine::TypeBuilder<FPS60>& /*type*/) {}

protected:
    void Awake() override {
        if (engine().application().isMobilePlatform()) {
            engine().application().SetTargetFrameRate(kMobileTargetFrameRate);
        }
    }
};

}
