/*
 * Takes a ship from boarding to steered flight. A "MainBody" contact hides the bike controls and
 * starts Boarding, which shows the launch button after a delay. ShipStart, called by a bound
 * button or by the jump binding, sets up the camera and the lift-off and starts Launch, which sets
 * isShipControl two seconds later. From then on FixedUpdate moves the ship, held back by the limit
 * flags that the trigger callbacks keep.
 */
#include "game/riding/hazards/ShipControl.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}

void ShipControl::Describe(engine::TypeBuilder<ShipControl>& type) {
    using S = ShipControl;
    type.Field("StartFlyButton", &S::StartFlyButton)
        .Field("NevFlyButton", &S::NevFlyButton)
        .Field("Ship", &S::Ship)
        .Field("Pos", &S::Pos)
        .Field("Cam1", &S::Cam1)
        .Field("a1", &S::a1)
        .Field("a2", &S::a2)
        .Field("Target", &S::Target)
        .Field("BikeControl", &S::BikeControl)
        .Field("BikeControl2", &S::BikeControl2)
        .Field("Shake", &S::Shake)
        .Method("ShipStart", &S::ShipStart)
        .Method("UpShip", &S::UpShip)
        .Method("DownShip", &S::DownShip);
}

void ShipControl::OnTriggerEnter(engine::Collider& other) {
    if (hazards::EnteredBy(other, "MainBody")) {
        Show(BikeControl, false);
        Show(BikeControl2, false);
        StartCoroutine(Boarding());
    }
    if (hazards::EnteredBy(other, "ShipDownStop")) {
        isDownStop = true;
    }
    if (hazards::EnteredBy(other, "ShipUpStop")) {
        isUpStop = true;
    }
}

void ShipControl::OnTriggerExit(engine::Collider& other) {
    if (hazards::EnteredBy(other, "ShipDownStop")) {
        isDownStop = false;
    }
    if (hazards::EnteredBy(other, "ShipUpStop")) {
        isUpStop = false;
    }
}

void ShipControl::OnTriggerStay(engine::Collider& other) {
    const bool atLimit = (hazards::EnteredBy(other, "ShipDownStop") && isDownStop) ||
                         (hazards::EnteredBy(other, "ShipUpStop") && isUpStop);
    // Stay reports repeat for as long as the contact lasts, so the tag search holds back a new
    // copy until the last one has removed itself.
    if (atLimit && Shake && !engine().FindWithTag("Shake")) {
        engine().Instantiate(Shake, transform().position(), transform().rotation());
    }
}

engine::Routine ShipControl::Boarding() {
    // Boarding again while the button is already shown starts no second wait.
    if (StartFlyButton && StartFlyButton->activeSelf()) {
        co_return;
    }
    co_await engine::WaitForSeconds(2.0f);
    Show(StartFlyButton, true);
}

void ShipControl::ShipStart() {
    if (auto* animator = Ship ? Ship->GetComponent<engine::Animator>() : nullptr) {
        animator->SetEnabled(true);
    }
    if (auto* follow = Cam1 ? Cam1->GetComponent<SmoothFollow>() : nullptr) {
        follow->heightDamping = 14.0f;
        follow->isShip = true;
        follow->WantedDistance = 28.0f;
        follow->target = Target.get();
    }
    Show(a1, true);
    Show(a2, true);
    if (Ship) {
        // The tween lasts as long as the wait in Launch, so FixedUpdate starts setting the ship's
        // position only when the lift-off is due to end, and the two don't compete for it.
        engine::Tween::Move(*Ship, Pos, 2.0f);
    }
    StartCoroutine(Launch());
}

engine::Routine ShipControl::Launch() {
    if (Target) {
        engine::Tween::MoveLocal(*Target, {0.0f, 0.0f, 1.3f}, 2.0f);
    }
    Show(StartFlyButton, false);
    co_await engine::WaitForSeconds(2.0f);
    Show(NevFlyButton, true);
    isShipControl = true;
}

void ShipControl::FixedUpdate() {
    engine::Input& input = engine().input();
    const KeyBindings& bindings = m_options.Read(engine().preferences()).bindings;
    // A keyboard or gamepad has no launch button to tap: the jump binding presses it while it is shown.
    const bool jump = bindings.Held(input, RideAction::Jump);
    // Acts on the change from released to held, because a held key is seen again at every fixed
    // step. Launch hides the button, and after that the binding launches nothing.
    if (jump && !m_jumpHeld && StartFlyButton && StartFlyButton->activeInHierarchy()) {
        ShipStart();
    }
    // Stored before the early return, so that the press is tracked while no ship is flying too.
    m_jumpHeld = jump;
    if (!isShipControl || !Ship) {
        return;
    }
    // Per second of scaled time, not per frame: the flight is the same on every screen.
    const float step = kFlightSpeed * engine().time().fixedDeltaTime();
    const bool up = isUp || bindings.Held(input, RideAction::Accelerate);
    const bool down = isDown || bindings.Held(input, RideAction::Brake);
    auto* animator = Ship->GetComponent<engine::Animator>();
    engine::Vector3 at = Ship->transform().position();
    at.x += step;
    // Each limit blocks only its own direction, so the ship can still steer away from it. Up and
    // down held together cancel out in height.
    if (up && !isUpStop) {
        if (animator) {
            animator->SetTrigger("Up");
        }
        at.y += step;
    }
    if (down && !isDownStop) {
        if (animator) {
            animator->SetTrigger("Down");
        }
        at.y -= step;
    }
    Ship->transform().SetPosition(at);
}

}
