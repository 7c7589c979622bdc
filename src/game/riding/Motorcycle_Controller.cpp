#include "game/riding/Motorcycle_Controller.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "game/menus/LevelSelection.h"
#include "game/riding/ButtonLock.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Checkpoint.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/controls/TiltLean.h"
#include "game/riding/VehicleTuning.h"
#include "game/run/GameManage.h"
#include "game/run/RideVehicle.h"
#include "game/state/PrefKeys.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

constexpr float kPitchMin = 0.5f;
constexpr float kPitchMax = 1.8f;
/// Reach of the ground probe per metre of rear-wheel radius: 0.4 m below the main bike's 0.32 m wheel.
constexpr float kGroundProbePerRadius = 0.4f / 0.32f;
/// Wheel radius assumed when the rear wheel has no round collider, metres.
constexpr float kDefaultWheelRadius = 0.32f;
/// Reverse starts below this forward speed and stops adding torque at this backward speed, m/s.
constexpr float kReverseFromSpeed = 0.3f;
constexpr float kReverseTopSpeed = 2.5f;

float WheelRadius(const engine::Rigidbody* wheel) {
    if (!wheel) {
        return kDefaultWheelRadius;
    }
    if (const auto* sphere = wheel->GetComponent<engine::SphereCollider>()) {
        return sphere->radius;
    }
    if (const auto* cylinder = wheel->GetComponent<engine::CylinderCollider>()) {
        return cylinder->radius;
    }
    return kDefaultWheelRadius;
}

engine::Collider* ColliderOf(engine::Rigidbody* rigidbody) {
    return rigidbody ? rigidbody->GetComponent<engine::Collider>() : nullptr;
}

}

float Motorcycle_Controller::JumpForce(int vehicle) {
    const VehicleTuningTable& tuning = CurrentVehicleTuning();
    return vehicle >= 0 && vehicle < static_cast<int>(tuning.size()) ? tuning[static_cast<std::size_t>(vehicle)].jumpForce
                                                                       : 0.0f;
}

void Motorcycle_Controller::Describe(engine::TypeBuilder<Motorcycle_Controller>& type) {
    using C = Motorcycle_Controller;
    type.Field("forMobile", &C::forMobile)
        .Field("is2D", &C::is2D)
        .Field("usingAccelerometer", &C::usingAccelerometer)
        .Field("HeadLight", &C::HeadLight)
        .Field("body", &C::body)
        .Field("frontFork", &C::frontFork)
        .Field("rearFork", &C::rearFork)
        .Field("frontWheel", &C::frontWheel)
        .Field("rearWheel", &C::rearWheel)
        .Field("speed", &C::speed)
        .Field("BackSpeed", &C::BackSpeed)
        .Field("groundedWeightFactor", &C::groundedWeightFactor)
        .Field("inAirRotationSpeed", &C::inAirRotationSpeed)
        .Field("wheelieStrength", &C::wheelieStrength)
        .Field("RotatePower", &C::RotatePower)
        .Field("leftHand", &C::leftHand)
        .Field("rightHand", &C::rightHand)
        .Field("leftFoot", &C::leftFoot)
        .Field("rightFoot", &C::rightFoot)
        .Field("hips", &C::hips)
        .Field("leanBackwardTargetPosition", &C::leanBackwardTargetPosition)
        .Field("leanForwardTargetPosition", &C::leanForwardTargetPosition)
        .Field("CurrentHipsPostion", &C::CurrentHipsPostion)
        .Field("leanSpeed", &C::leanSpeed)
        .Field("dirt", &C::dirt)
        .Field("ClickDuration", &C::ClickDuration)
        .Method("BikeJumpFn", &C::BikeJumpFn)
        .Method("HeadLightFn", &C::HeadLightFn)
        .Method("RightPress", &C::RightPress)
        .Method("LeftPress", &C::LeftPress)
        .Method("AcceleratePress", &C::AcceleratePress)
        .Method("BrakePress", &C::BrakePress)
        .Method("OnBrakeBt", &C::OnBrakeBt)
        .Method("RetryCheckpoint", &C::RetryCheckpoint);
}

void Motorcycle_Controller::Start() {
    // Multi-touch is always on in our input layer.
    crash = false;
    crashed = false;
    isControllable = true;
    PointCameraAt(body ? &body->gameObject() : nullptr);

    if (auto* physics = engine().GetSubsystem<engine::PhysicsWorld>()) {
        engine::Collider* chassis = ColliderOf(body);
        for (engine::Collider* wheel : {ColliderOf(frontWheel), ColliderOf(rearWheel)}) {
            if (wheel && chassis) {
                physics->IgnoreCollision(*wheel, *chassis, true);
            }
        }
        const int motorcycle = engine().scenes().LayerFromName("Motorcycle");
        const int ragdoll = engine().scenes().LayerFromName("Ragdoll");
        if (motorcycle >= 0 && ragdoll >= 0) {
            physics->IgnoreLayerCollision(motorcycle, ragdoll, true);
            physics->IgnoreLayerCollision(motorcycle, motorcycle, true);
        }
    }
    audioSource = body ? body->GetComponent<engine::AudioSource>() : nullptr;
    // A bigger wheel's centre rides higher: the probe reaches as far below its tyre as on the main bike.
    m_probeLength = kGroundProbePerRadius * WheelRadius(rearWheel);
    for (engine::Rigidbody* wheel : {rearWheel, frontWheel}) {
        if (wheel) {
            wheel->maxAngularVelocity = speed;
        }
    }
    HookUpButtons();
}

void Motorcycle_Controller::Awake() {
    // From the moment it is placed: physics steps may run before Start.
    if (!GameStart) {
        HoldStillForTheStart();
    }
}

void Motorcycle_Controller::HoldStillForTheStart() {
    // Deviation: the vehicle waits for "GO!" exactly where it was placed. It is spawned and the countdown
    // ends on frames, so letting it settle meanwhile would start each run from a rest that depends on the
    // frame rate, and a recorded run would play out differently at 15 and at 144 frames a second.
    for (engine::Rigidbody* part : gameObject().GetComponentsInChildren<engine::Rigidbody>()) {
        if (!part->isKinematic) {
            part->isKinematic = true;
            part->ApplyChanges();
            m_heldForTheStart.emplace_back(part);
        }
    }
}

void Motorcycle_Controller::LetGoAtTheStart() {
    for (engine::Rigidbody* part : m_heldForTheStart) {
        if (part) {
            part->isKinematic = false;
            part->ApplyChanges();
            part->WakeUp();
        }
    }
    m_heldForTheStart.clear();
}

void Motorcycle_Controller::HookUpButtons() {
    const std::weak_ptr<void> alive = lifetime();
    // The listeners outlive a vehicle replaced at a checkpoint, so each one checks that its controller lives.
    auto hold = [this, alive](const char* name, engine::GameObject*& field, bool Motorcycle_Controller::*flag) {
        field = engine().Find(name);
        auto* events = field ? field->GetComponent<engine::ui::PointerEvents>() : nullptr;
        if (!events) {
            return;
        }
        events->onPointerDown.AddListener([this, alive, flag] {
            if (!alive.expired()) {
                this->*flag = true;
            }
        });
        events->onPointerUp.AddListener([this, alive, flag] {
            if (!alive.expired()) {
                this->*flag = false;
            }
        });
    };
    hold("RightBt", RightBt, &Motorcycle_Controller::isRight);
    hold("LeftBt", LeftBt, &Motorcycle_Controller::isLeft);
    hold("AccelerateBt", AccelerateBt, &Motorcycle_Controller::isAccelerate);
    hold("BrakeBt", BrakeBt, &Motorcycle_Controller::isBrake);
    BikeJump = engine().Find("BikeJump");
    if (auto* button = BikeJump ? BikeJump->GetComponent<engine::ui::Button>() : nullptr) {
        button->onClick.AddListener([this, alive] {
            if (!alive.expired()) {
                BikeJumpFn();
            }
        });
    }
}

void Motorcycle_Controller::PointCameraAt(engine::GameObject* target) {
    engine::GameObject* camera = engine().FindWithTag("MainCamera");
    if (!camera) {
        return;
    }
    if (is2D) {
        if (auto* follow = camera->GetComponent<CameraFollow2D>()) {
            follow->target = target;
        }
    } else if (auto* follow = camera->GetComponent<SmoothFollow>()) {
        follow->target = target;
    }
}

void Motorcycle_Controller::Update() {
    // Only what is heard and seen runs per frame; the controls, the lean and the flips are resolved on the
    // physics step, so a run plays out the same at any frame rate.
    const float dt = engine().time().deltaTime();
    if (Live() && accelerate && rearWheel) {
        pitch = std::clamp(1.0f + 2.0f * dt * m_rearSpinSquared / speed, kPitchMin, kPitchMax);
    } else if (Live()) {
        pitch = std::clamp(pitch - 2.0f * dt, kPitchMin, kPitchMax);
    }
    CrashSwitch();
    pitch = std::clamp(pitch - 2.0f * dt, kPitchMin, kPitchMax);
    if (audioSource) {
        audioSource->pitch = pitch;
    }
#ifndef NDEBUG
    // A developer's shove for testing the physics, in debug builds only and on no key a player uses.
    if (engine().input().GetKeyDown(engine::Key::F8) && body) {
        body->AddForce({10000.0f, 0.0f, 0.0f}, engine::ForceMode::Force);
    }
#endif
}

void Motorcycle_Controller::StepControls(float dt) {
    ResolveCommands(dt);
    const bool jump = m_options.Read(engine().preferences()).bindings.Held(engine().input(), RideAction::Jump);
    if (jump && !m_jumpHeld) {
        BikeJumpFn();
    }
    m_jumpHeld = jump;
    const auto flipped = m_flip.Observe(body->transform().eulerAngles().z);
    engine::Random& random = engine().random();
    if (flipped == FlipDetector::Result::FlipPast320) {
        const float x = random.Range(-2.2f, 2.2f);
        const float y = random.Range(-2.2f, 2.2f);
        CountFlip(x, y, static_cast<float>(random.Range(4, 6)));
    } else if (flipped == FlipDetector::Result::FlipBelow30) {
        const float x = random.Range(-2.5f, 2.5f);
        const float y = static_cast<float>(random.Range(-1, 1));
        CountFlip(x, y, static_cast<float>(random.Range(4, 6)));
    }
    LeanRider(dt);
}

void Motorcycle_Controller::ResolveCommands(float dt) {
    const HeldButtons held{isRight, isLeft, isBrake, isAccelerate};
    engine::Input& input = engine().input();
    const ControlOptions& options = m_options.Read(engine().preferences());
    const float tiltX = input.acceleration().x;
    const TiltLean tilt = options.tiltControl ? ReadTilt(tiltX, options.tiltNeutral, options.tiltSensitivity)
                                              : TiltLean{};
    m_leanScale = forMobile ? std::abs(tiltX) : 1.0f;
    m_wheelieScale = std::abs(tiltX);
    RideCommands c;
    if (forMobile) {
        const auto orientation = engine().application().orientation();
        const bool landscape = orientation == engine::ScreenOrientation::LandscapeLeft ||
                               orientation == engine::ScreenOrientation::LandscapeRight;
        c = ResolveTouchCommands(held, usingAccelerometer && landscape && !options.tiltControl, tiltX);
    } else {
        const UnlockedKeys keys = ReadUnlockedKeys(input, options.bindings, RightBt, LeftBt, AccelerateBt, BrakeBt);
        c = ResolveKeyboardCommands(held, keys.horizontal, keys.vertical, keys.gamepadAccelerate);
        // A braking zone holds the brake as a finger on the brake button would; letting go of the brake key
        // or pad button releases it as lifting that finger does, so a keyboard player is never held for good.
        // The brake key counts here even while the throttle key cancels it out of the vertical axis.
        const bool brakeKey = options.bindings.KeyHeld(input, RideAction::Brake) || keys.gamepadBrake;
        if (m_brakeKeyHeld && !brakeKey) {
            isBrake = false;
        }
        m_brakeKeyHeld = brakeKey;
        if (keys.vertical < 0.0f || keys.gamepadBrake || isBrake) {
            c.brake = true;
            totalDownTime += dt;
            // Reverse once the brake has been held and the vehicle has stopped (or already rolls back): the
            // wheel is then left free instead of being locked again at every step, so reverse really moves.
            m_reversing = totalDownTime >= ClickDuration && body && rearWheel &&
                          body->velocity().x < kReverseFromSpeed;
            if (m_reversing && -body->velocity().x < kReverseTopSpeed) {
                rearWheel->SetFreezeRotation(false);
                rearWheel->AddTorque({0.0f, 0.0f, BackSpeed * dt}, engine::ForceMode::Impulse);
            }
        } else {
            totalDownTime = 0.0f;
            c.brake = false;
            m_reversing = false;
        }
    }
    if (options.tiltControl) {
        // With the option a button or key leans fully and the tilt by its share; the calibrated level
        // attitude pushes no wheelie.
        m_leanScale = ApplyTiltLean(c, tilt) ? tilt.strength : 1.0f;
        m_wheelieScale = tilt.strength;
    }
    accelerate = c.accelerate;
    brake = c.brake;
    left = c.left;
    right = c.right;
    leftORright = c.leftORright;
}

void Motorcycle_Controller::CountFlip(float offsetX, float offsetY, float offsetZ) {
    ++GameManage::Flips;
    engine::GameObject* canvas = engine().FindWithTag("Canvas");
    GameManage* manager = canvas ? canvas->GetComponent<GameManage>() : nullptr;
    if (!manager) {
        return;
    }
    manager->updateFlips(GameManage::Flips);
    // An empty effect list still counts the flip and awards the stars, without an effect.
    if (!manager->JumpParticle.empty()) {
        const auto& effect = manager->JumpParticle[static_cast<std::size_t>(
            engine().random().Range(0, static_cast<int>(manager->JumpParticle.size())))];
        if (engine::GameObject* copy = engine().Instantiate(effect, transform().position(), transform().rotation())) {
            if (engine::GameObject* camera = engine().FindWithTag("MainCamera")) {
                copy->SetParent(camera, true);
            }
            copy->transform().SetLocalPosition({offsetX, offsetY, offsetZ});
        }
    }
    manager->updateStars(LevelSelection::FlipStars);
}

void Motorcycle_Controller::LeanRider(float dt) {
    if (!hips) {
        return;
    }
    const float t = std::clamp(leanSpeed * dt, 0.0f, 1.0f);
    auto approach = [&](const engine::Vector3& goal) {
        hips->targetPosition += (goal - hips->targetPosition) * t;
    };
    if (leftORright) {
        if (left) {
            approach(leanBackwardTargetPosition);
        }
        if (right) {
            approach(leanForwardTargetPosition);
        }
    } else {
        approach(CurrentHipsPostion);
    }
    hips->ApplyChanges();
}

void Motorcycle_Controller::CrashSwitch() {
    if (!crash || crashed) {
        return;
    }
    PointCameraAt(leftHand ? &leftHand->gameObject() : nullptr);
    for (engine::Joint* joint : std::initializer_list<engine::Joint*>{leftHand, rightHand, leftFoot, rightFoot, hips}) {
        if (joint) {
            engine().Destroy(*joint);
        }
    }
    leftHand = rightHand = leftFoot = rightFoot = nullptr;
    hips = nullptr;
    if (auto* physics = engine().GetSubsystem<engine::PhysicsWorld>()) {
        const int motorcycle = engine().scenes().LayerFromName("Motorcycle");
        const int ragdoll = engine().scenes().LayerFromName("Ragdoll");
        if (motorcycle >= 0 && ragdoll >= 0) {
            physics->IgnoreLayerCollision(motorcycle, ragdoll, false);
        }
    }
    if (!is2D) {
        for (engine::Rigidbody* part : {body, frontFork, frontWheel, rearFork, rearWheel}) {
            if (part) {
                part->constraints = engine::RigidbodyConstraints::None;
                part->ApplyChanges();
            }
        }
    }
    isControllable = false;
    crashed = true;
}

void Motorcycle_Controller::FixedUpdate() {
    if (GameStart && !m_heldForTheStart.empty()) {
        LetGoAtTheStart();
    }
    if (!Live()) {
        if (dirt) {
            dirt->Stop();
        }
        m_jumpHeld = m_options.Read(engine().preferences()).bindings.Held(engine().input(), RideAction::Jump);
        return;
    }
    const float dt = engine().time().fixedDeltaTime();
    if (body) {
        StepControls(dt);
    }
    if (rearWheel) {
        const engine::Vector3 w = rearWheel->angularVelocity();
        m_rearSpinSquared = glm::dot(w, w);
    }
    if (accelerate && rearWheel) {
        rearWheel->SetFreezeRotation(false);
        rearWheel->AddTorque({0.0f, 0.0f, -speed * dt}, engine::ForceMode::Impulse);
        if (dirt) {
            if (onGround) {
                if (!dirt->isPlaying()) {
                    dirt->Play();
                }
                dirt->transform().SetPosition(rearWheel->transform().position());
            } else {
                dirt->Stop();
            }
        }
    } else if (dirt) {
        dirt->Stop();
    }
    if (rearWheel) {
        rearWheel->SetFreezeRotation(brake && !m_reversing);
    }
    // Deviation: the front wheel brakes too. The rear wheel alone cannot stop a vehicle from its top speed
    // within 25 m (it carries too little of the weight once the vehicle pitches forward).
    if (frontWheel) {
        frontWheel->SetFreezeRotation(brake && !m_reversing);
    }
    ApplyLean(dt);
    ProbeGround();
}

void Motorcycle_Controller::ApplyLean(float dt) {
    if (!body || !(left || right)) {
        return;
    }
    const float f = m_leanScale;
    const float factor = inAir ? inAirRotationSpeed : groundedWeightFactor;
    const float torque = f * factor * static_cast<float>(RotatePower) * dt;
    // Lean back wins when both are held.
    const float sign = left ? 1.0f : -1.0f;
    body->AddTorque({0.0f, 0.0f, sign * torque}, engine::ForceMode::Force);
    if (inAir || !frontWheel) {
        return;
    }
    const engine::Vector3 v = body->velocity();
    const engine::Vector3 force = body->transform().up() * wheelieStrength * m_wheelieScale * glm::dot(v, v) / 100.0f;
    const engine::Vector3 wheel = frontWheel->transform().position();
    // Leaning forward pushes at the negated x of the front wheel, as the original tuning does.
    const engine::Vector3 point{left ? wheel.x : -wheel.x, wheel.y - 0.5f, body->transform().position().z};
    body->AddForceAtPosition(sign * force, point, engine::ForceMode::Force);
}

void Motorcycle_Controller::ProbeGround() {
    auto* physics = engine().GetSubsystem<engine::PhysicsWorld>();
    if (!physics || !rearWheel || !body) {
        return;
    }
    // The vehicle's own parts and the rider are not ground.
    std::uint32_t mask = engine::PhysicsWorld::kAllLayers;
    for (const char* own : {"Motorcycle", "Ragdoll"}) {
        if (const int layer = engine().scenes().LayerFromName(own); layer >= 0) {
            mask &= ~(1u << layer);
        }
    }
    engine::RaycastHit hit;
    if (physics->Raycast(rearWheel->transform().position(), -body->transform().up(), hit, m_probeLength, mask)) {
        onGround = hit.collider && hit.collider->gameObject().CompareTag("Ground");
        inAir = false;
    } else {
        onGround = false;
        inAir = true;
    }
}

void Motorcycle_Controller::BikeJumpFn() {
    if (!Live() || isJump || IsButtonLocked(BikeJump)) {
        return;
    }
    isJump = true;
    const float force = JumpForce(RideVehicle(engine().preferences(), "Motorcycle_Controller.BikeJumpFn"));
    if (force > 0.0f && body) {
        body->AddForce({0.0f, force, 0.0f}, engine::ForceMode::Force);
    }
    StartCoroutine(JumpDelay());
}

engine::Routine Motorcycle_Controller::JumpDelay() {
    co_await engine::WaitForSeconds(0.5f);
    isJump = false;
}

void Motorcycle_Controller::HeadLightFn() {
    if (HeadLight) {
        HeadLight->SetActive(!HeadLight->activeSelf());
    }
}

void Motorcycle_Controller::OnBrakeBt() {
    if (rearWheel) {
        rearWheel->SetFreezeRotation(true);
    }
}

engine::Routine Motorcycle_Controller::BrakeDelay() {
    if (!rearWheel || !rearWheel->freezeRotation()) {
        co_return;
    }
    co_await engine::WaitForSeconds(0.2f);
    if (rearWheel) {
        rearWheel->SetFreezeRotation(false);
    }
}

void Motorcycle_Controller::RetryCheckpoint() {
    Checkpoint::Reset(engine());
    engine().Destroy(gameObject());
}

}
