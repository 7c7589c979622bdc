#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"
#include "game/riding/controls/ControlOptions.h"

#include <vector>

namespace game {

/// On the riding buttons' canvas: lays the buttons out as the player chose, mirrored to the other hand
/// (lean buttons on the right, throttle, brake and jump on the left) and at one of three sizes. A change on
/// the controls panel shows at the next frame.
class RideButtonLayout : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RideButtonLayout>& type);

    /// Every riding button, pinned to a corner of the screen as laid out for the right hand.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    /// Two of them that trade places once mirrored, so the lean arrows still read ◀ ▶ from left to right.
    std::vector<engine::Ref<engine::GameObject>> keepOrder;

protected:
    void Awake() override;
    void Update() override { Apply(); }

private:
    struct Placement {
        engine::Ref<engine::GameObject> button;
        engine::Vector2 anchorMin{0.0f};
        engine::Vector2 anchorMax{0.0f};
        engine::Vector2 pivot{0.5f};
        /// Canvas units from the anchor.
        engine::Vector2 anchoredPosition{0.0f};
        engine::Vector3 scale{1.0f};
    };
    void Apply();
    static void Place(engine::GameObject& button, const Placement& placement);

    std::vector<Placement> m_authored;
    ControlOptionsReader m_options{"RideButtonLayout"};
    bool m_applied = false;
    bool m_leftHanded = false;
    ButtonSize m_size = ButtonSize::Medium;
};

}
