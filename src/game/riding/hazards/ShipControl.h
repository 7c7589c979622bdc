#pragma once

#include "engine/core/Engine.h"
#include "game/riding/controls/ControlOptions.h"

namespace game {

/// The spaceship on its launch pad: the rider drives in, the launch button shows 2 s later, the ship lifts
/// off, and then it flies forward on its own while up and down (buttons, or Up/W and Down/S) steer it
/// between the upper and lower limit volumes (Space presses the launch button); touching a limit spawns one shake effect at a time.
class ShipControl : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShipControl>& type);

    /// Forward and climbing speed in flight, metres per second of scaled time.
    static constexpr float kFlightSpeed = 6.0f;

    engine::Ref<engine::GameObject> StartFlyButton;
    engine::Ref<engine::GameObject> NevFlyButton;
    /// The ship that moves; its animation has the triggers "Up" and "Down".
    engine::Ref<engine::GameObject> Ship;
    /// World position of the lift-off, metres.
    engine::Vector3 Pos{0.0f};
    /// The camera with the follow camera.
    engine::Ref<engine::GameObject> Cam1;
    /// Shown while the ship flies.
    engine::Ref<engine::GameObject> a1, a2;
    /// What the camera follows in flight.
    engine::Ref<engine::GameObject> Target;
    /// Parts of the bike segment hidden at boarding.
    engine::Ref<engine::GameObject> BikeControl, BikeControl2;
    /// The shake effect; its copies bear the tag "Shake".
    engine::PrefabRef Shake;
    bool isShipControl = false;
    bool isUp = false, isDown = false;
    bool isUpStop = false, isDownStop = false;

    void ShipStart();
    void UpShip(bool press) { isUp = press; }
    void DownShip(bool press) { isDown = press; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void FixedUpdate() override;

private:
    engine::Routine Boarding();
    engine::Routine Launch();
    /// The player's keys: the throttle and brake keys (and gamepad buttons) climb and dive.
    ControlOptionsReader m_options{"ShipControl"};
    /// The jump binding was held at the last step (a launch takes a fresh press).
    bool m_jumpHeld = false;
};

}
