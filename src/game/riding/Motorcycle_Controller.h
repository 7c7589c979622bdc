#pragma once

#include "engine/core/Engine.h"
#include "game/riding/FlipDetector.h"
#include "game/riding/RideCommands.h"
#include "game/riding/controls/ControlOptions.h"

#include <vector>

namespace engine {
class AudioSource;
class ConfigurableJoint;
class HingeJoint;
class ParticleSystem;
class Rigidbody;
}

namespace game {

/// The player's vehicle, on the root tagged "Player": turns the controls into drive, brake, lean and jump,
/// counts flips, leans the rider and lets the rider go after a crash. "Forward" is +x; leaning is
/// rotation about the world z axis.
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

    static void Describe(engine::TypeBuilder<Motorcycle_Controller>& type);

    /// Touch mode (buttons and tilt) instead of keyboard mode (axes, gamepad and the touch buttons).
    bool forMobile = false;
    /// Selects the 2D follow camera and keeps the bodies' constraints after a crash.
    bool is2D = true;
    /// Touch mode only: device tilt also leans the vehicle.
    bool usingAccelerometer = false;
    engine::Ref<engine::GameObject> HeadLight;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Rigidbody> frontFork;
    engine::Ref<engine::Rigidbody> rearFork;
    engine::Ref<engine::Rigidbody> frontWheel;
    engine::Ref<engine::Rigidbody> rearWheel;
    /// Rear-wheel drive torque per second (N·m/s); also the wheels' maximum angular velocity, rad/s.
    float speed = 60.0f;
    /// Reverse torque per second, keyboard mode.
    float BackSpeed = 20.0f;
    /// Lean torque factor while the rear wheel is on something.
    float groundedWeightFactor = 20.0f;
    /// Lean torque factor while the rear wheel is in the air.
    float inAirRotationSpeed = 40.0f;
    /// Scale of the lean force applied below the front wheel.
    float wheelieStrength = 15.0f;
    /// Multiplier of both lean torques.
    int RotatePower = 100;
    engine::Ref<engine::HingeJoint> leftHand;
    engine::Ref<engine::HingeJoint> rightHand;
    engine::Ref<engine::HingeJoint> leftFoot;
    engine::Ref<engine::HingeJoint> rightFoot;
    /// The rider's hips; its target position is the lean pose.
    engine::Ref<engine::ConfigurableJoint> hips;
    /// Hips targets, metres in the joint's space.
    engine::Vector3 leanBackwardTargetPosition{0.0f};
    engine::Vector3 leanForwardTargetPosition{0.0f};
    engine::Vector3 CurrentHipsPostion{0.0f};
    /// Rate of the hips' approach to their target, per second.
    float leanSpeed = 2.0f;
    engine::Ref<engine::ParticleSystem> dirt;
    /// The ground probe hit a collider tagged "Ground".
    bool onGround = false;
    /// The ground probe hit nothing.
    bool inAir = false;
    engine::AudioSource* audioSource = nullptr;
    /// Engine pitch, 0.5 to 1.8.
    float pitch = 0.0f;
    /// Commands resolved this frame.
    bool accelerate = false, brake = false, left = false, right = false, leftORright = false;
    /// A jump happened less than 0.5 s ago.
    bool isJump = false;
    /// Held state of the four touch buttons.
    bool isRight = false, isLeft = false, isBrake = false, isAccelerate = false;
    engine::GameObject* RightBt = nullptr;
    engine::GameObject* LeftBt = nullptr;
    engine::GameObject* AccelerateBt = nullptr;
    engine::GameObject* BrakeBt = nullptr;
    engine::GameObject* BikeJump = nullptr;
    /// Seconds the brake must be held before reverse torque starts (keyboard mode).
    float ClickDuration = 0.5f;
    /// Seconds the brake has been held (keyboard mode).
    float totalDownTime = 0.0f;

    /// Upward force of a jump for one physics step, newtons, by vehicle number; 0 for any other number.
    static float JumpForce(int vehicle);

    void BikeJumpFn();
    void HeadLightFn();
    void RightPress(bool press) { isRight = press; }
    void LeftPress(bool press) { isLeft = press; }
    void AcceleratePress(bool press) { isAccelerate = press; }
    void BrakePress(bool press) { isBrake = press; }
    /// Locks the rear wheel's rotation.
    void OnBrakeBt();
    /// If the rear wheel is locked: waits 0.2 s, then unlocks it.
    engine::Routine BrakeDelay();
    /// Respawns at the last checkpoint gate and removes this vehicle.
    void RetryCheckpoint();

    const FlipDetector& flips() const { return m_flip; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool Live() const { return isControllable && GameStart; }
    /// The controls, the jump key, flip detection and the rider's lean, once per physics step of `dt` s.
    void StepControls(float dt);
    /// Keeps every body of the vehicle where it was placed until the run starts, then lets them go.
    void HoldStillForTheStart();
    void LetGoAtTheStart();
    void ResolveCommands(float dt);
    void CountFlip(float offsetX, float offsetY, float offsetZ);
    void LeanRider(float dt);
    void CrashSwitch();
    void PointCameraAt(engine::GameObject* target);
    void HookUpButtons();
    void ApplyLean(float dt);
    void ProbeGround();
    engine::Routine JumpDelay();

    FlipDetector m_flip;
    std::vector<engine::Ref<engine::Rigidbody>> m_heldForTheStart;
    /// The player's keys and tilt option, read afresh at each step.
    ControlOptionsReader m_options{"Motorcycle_Controller"};
    /// A jump key or button was held at the previous physics step.
    bool m_jumpHeld = false;
    /// What the lean's torque is scaled by this step (the tilt's share, or 1 for a key) and its wheelie
    /// force by (the tilt beyond level, g); the plain touch mode's |acceleration x| when the tilt option is off.
    float m_leanScale = 1.0f;
    float m_wheelieScale = 0.0f;
    /// The brake has been held past `ClickDuration` at rest: the rear wheel turns backwards, unlocked.
    bool m_reversing = false;
    /// The brake key or pad button was held at the last step.
    bool m_brakeKeyHeld = false;
    /// Squared spin of the rear wheel at the last physics step, (rad/s)²; the engine sound follows it, and
    /// reading the body only on the step keeps the frame work from touching the simulation.
    float m_rearSpinSquared = 0.0f;
    /// Reach of the ground probe below the rear wheel's centre, metres.
    float m_probeLength = 0.4f;
};

}
