/*
 * Turns the rider's contacts into the end of a run. A crash surface starts a crash routine that
 * ends in a retry, a reload or game over; the finish volume starts the judging, which compares
 * time, flips and vehicle with the level's requirements, saves a completed level and hands over to
 * a delayed routine that shows the panel and destroys this object. The class-wide flags tie the
 * two paths together: after a crash the finish is no longer judged, and after the finish a crash
 * still plays its sounds but leads to no retry or game over.
 */
#include "game/riding/BodyTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelection.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/services/ScoreSubmission.h"
#include "game/run/LevelNumber.h"
#include "game/run/OptionalRefs.h"
#include "game/run/RideVehicle.h"
#include "game/run/RunClock.h"
#include "game/run/SceneLoad.h"
#include "game/run/TutorialZones.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

// Shared by the collision and trigger handlers, so these tags crash the rider whether their
// collider is solid or a volume.
bool IsCrashSurface(const engine::GameObject& object) {
    return object.CompareTag("Ground") || object.CompareTag("Die") || object.CompareTag("wood");
}

void ShowSprite(engine::ui::Image* image, const std::string& sprite) {
    if (image) {
        image->SetSprite(sprite);
    }
}

}

void BodyTrigger::Describe(engine::TypeBuilder<BodyTrigger>& type) {
    type.Field("bonesCrackSound", &BodyTrigger::bonesCrackSound)
        .Field("hitSound", &BodyTrigger::hitSound)
        .Field("oohCrowdSound", &BodyTrigger::oohCrowdSound)
        .Field("WinSound", &BodyTrigger::WinSound)
        .Field("Player", &BodyTrigger::Player)
        .Method("GameOverFn", &BodyTrigger::GameOverFn)
        .Method("GameOverFast", &BodyTrigger::GameOverFast)
        .Method("NewRecordFn", &BodyTrigger::NewRecordFn);
}

void BodyTrigger::Start() {
    // Being class-wide, `finish` outlives the rider that set it; without this reset, crashes in
    // the next run would never reach a retry or game over.
    finish = false;
    NewRecord = false;
    // JudgeRun() indexes the level tables with CurrentLevel - 1, so the stored number is clamped
    // before use.
    CurrentLevel = ClampLevelNumber(engine().preferences().GetInt(prefs::kCurrentLevel, 1), "BodyTrigger");
    auto* physics = engine().GetSubsystem<engine::PhysicsWorld>();
    auto* own = GetComponent<engine::Collider>();
    auto* vehicle = Player ? Player->GetComponent<engine::Collider>() : nullptr;
    if (physics && own && vehicle) {
        // The rider sits on the vehicle, so contact between these two colliders must not count.
        // Only one collider of each object is paired here.
        physics->IgnoreCollision(*own, *vehicle, true);
    }
    bonesCrackSC = AddSource(bonesCrackSound);
    hitSC = AddSource(hitSound);
    oohCrowdSC = AddSource(oohCrowdSound);
    WinCrowdSC = AddSource(WinSound);
}

// The game object takes ownership of the source; the returned pointer is borrowed. Play on awake
// is cleared before attaching, so the sound waits for an explicit Play().
engine::AudioSource* BodyTrigger::AddSource(const engine::AudioClipRef& clip) {
    auto source = std::make_unique<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.0f;
    source->SetClip(clip);
    return static_cast<engine::AudioSource*>(gameObject().AttachComponent(std::move(source)));
}

void BodyTrigger::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && IsCrashSurface(*collision.gameObject)) {
        // May start several times in one fall, as each new contact comes here; the crash flag
        // checked in GameOver() lets only the first one act.
        StartCoroutine(GameOver());
    }
}

void BodyTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entered = other.gameObject();
    if (entered.CompareTag("RockFall")) {
        if (auto* rock = entered.GetComponent<engine::Rigidbody>()) {
            // Releases a rock that has been held still: a kinematic body ignores gravity, so both
            // settings change together, and waking it makes sure a sleeping body starts to fall.
            rock->useGravity = true;
            rock->isKinematic = false;
            rock->ApplyChanges();
            rock->WakeUp();
        }
    }
    FireTutorialZone(engine(), entered);
    if (entered.CompareTag("Finish") && !Motorcycle_Controller::crash) {
        JudgeRun();
    }
    if (IsCrashSurface(entered)) {
        StartCoroutine(GameOver());
    }
}

void BodyTrigger::JudgeRun() {
    finish = true;
    // Besides taking control from the rider, this keeps checkpoint gates from firing after the
    // finish, since they need a controllable vehicle.
    Motorcycle_Controller::isControllable = false;
    GameManage* manager = FindTagged<GameManage>(engine(), "Canvas");
    engine::Preferences& preferences = engine().preferences();
    const int vehicle = RideVehicle(preferences, "BodyTrigger.JudgeRun");
    const std::size_t index = static_cast<std::size_t>(CurrentLevel - 1);

    const TimeSpan t = GameManage::timePlaying;
    // A copy taken before anything is written, so the record check and the vehicle requirement
    // below see the values from before this run.
    const Level record = DataStore::saveData.levels[index];
    const TimeSpan need = LevelSelection::TimeNeedLevel[index];
    const int flipsNeed = LevelSelection::FlipNeedLevels[index];
    const int neededVehicle = record.PlayerNeed;

    // The canvas only displays the verdict; with no manager the run is still judged and saved.
    if (manager) {
        SetLabel(manager->TimeNeed, ClockForm(need));
        SetLabel(manager->FlipHave, std::to_string(GameManage::Flips));
        SetLabel(manager->FlipNeed, std::to_string(flipsNeed));
        // Meeting a requirement exactly passes: 60 s against 60 s needed, or 2 flips against 2,
        // shows the right mark. The signs must agree with the `completed` test below.
        ShowSprite(manager->TimeImage, need >= t ? manager->RightImg : manager->WrongImg);
        ShowSprite(manager->FlipImage, flipsNeed > GameManage::Flips ? manager->WrongImg : manager->RightImg);
        SetObjectActive(manager->PlayerBox, true);
        // The order is the vehicle number, the same as in the switch below: a need of 2 shows
        // GhostRiderNeed alone. Reordering the array would show the wrong vehicle.
        engine::GameObject* icons[] = {manager->BikeNeed, manager->VespaNeed, manager->GhostRiderNeed, manager->BatmanNeed};
        if (neededVehicle >= 0 && neededVehicle <= 3) {
            for (int i = 0; i < 4; ++i) {
                SetObjectActive(icons[i], i == neededVehicle);
            }
        } else {
            SetObjectActive(manager->PlayerBox, false);
        }
        const bool vehicleTick = neededVehicle >= 0 && neededVehicle <= 3 && neededVehicle == vehicle;
        ShowSprite(manager->PlayerBoxCheck, vehicleTick ? manager->RightImg : manager->WrongImg);
    }
    bool vehiclePasses = false;
    // With a need of 1, riding vehicle 1 passes and riding 2 fails; kAnyVehicle passes whatever is
    // ridden.
    if (neededVehicle == vehicle) {
        SetObjectActive(manager ? manager->PlayerBox : nullptr, true);
        vehiclePasses = true;
    } else if (neededVehicle == SaveData::kAnyVehicle) {
        SetObjectActive(manager ? manager->PlayerBox : nullptr, false);
        vehiclePasses = true;
    } else {
        SetObjectActive(manager ? manager->PlayerBox : nullptr, true);
    }

    const bool completed = vehiclePasses && need >= t && flipsNeed <= GameManage::Flips;
    if (completed) {
        // A first completion is no record, and neither is an equal time: 40 s beats an earlier 45
        // s, but 45 s does not.
        if (t < record.Time && record.completed) {
            NewRecord = true;
            NewRecordFn();
        }
        if (manager) {
            manager->updateStarsFinish(LevelSelection::LevelCompleteStars);
        }
        const int stars = LevelSelection::LevelCompleteStars + GameManage::Stars;
        // Starts from the old entry so that the marks of vehicles that completed this level
        // earlier survive; the switch adds only the current one.
        Level done = record;
        done.unlocked = true;
        done.completed = true;
        done.Time = t;
        done.Stars = stars;
        done.Flip = GameManage::Flips;
        switch (vehicle) {
            case 0: done.MainBike = true; break;
            case 1: done.Vespa = true; break;
            case 2: done.GhostRider = true; break;
            default: done.BatMan = true; break;
        }
        // Completing the level once lifts its vehicle requirement, so later runs pass with any
        // vehicle.
        done.PlayerNeed = SaveData::kAnyVehicle;
        DataStore::saveData.levels[index] = done;
        // Level 14 has index 13 and unlocks index 14, which is level 15; from level 15 on there is
        // no next entry to unlock.
        if (CurrentLevel <= 14) {
            DataStore::saveData.levels[index + 1].unlocked = true;
        }
        DataStore::Save();
        SetLabel(manager ? manager->LevelDetails : nullptr, "level Complete");
        if (manager && manager->FinishPaticle) {
            engine().Instantiate(manager->FinishPaticle, transform().position(), transform().rotation());
        }
        StartCoroutine(LevelComplete());
    } else {
        SetLabel(manager ? manager->LevelDetails : nullptr, "level Failed");
        StartCoroutine(LevelFailed());
    }
    DataStore::Save();
    if (auto* controller = Player ? Player->GetComponent<Motorcycle_Controller>() : nullptr) {
        if (controller->rearWheel) {
            controller->rearWheel->SetFreezeRotation(true);
        }
    }
    // Won or lost, a judged run leaves no checkpoint behind. The crash routines read this count to
    // choose between a retry and starting over.
    preferences.SetInt(prefs::kCheckpoint, 0);
}

void BodyTrigger::PlayCrashSounds() {
    for (engine::AudioSource* source : {bonesCrackSC, hitSC, oohCrowdSC}) {
        if (source) {
            source->Play();
        }
    }
}

void BodyTrigger::GameOverFn() {
    StartCoroutine(GameOver());
}

engine::Routine BodyTrigger::GameOver() {
    if (Motorcycle_Controller::crash) {
        co_return;
    }
    Motorcycle_Controller::crash = true;
    PlayCrashSounds();
    co_await engine::WaitForSeconds(2.0f);
    // `finish` is set here when the crash came after the finish volume; the completion or failure
    // routine then shows its own panel, and a game over would clash with it.
    if (!finish) {
        if (auto* flow = FindTagged<SceneLoad>(engine(), "Canvas")) {
            if (engine().preferences().GetInt(prefs::kCheckpoint, 0) != 0) {
                flow->RetryGame();
            } else {
                flow->GameOver();
            }
        }
    }
}

void BodyTrigger::GameOverFast() {
    StartCoroutine(GameOverFastRoutine());
}

// Unlike GameOver(), this does not stop when the crash flag is already set. It waits 0.2 s instead
// of 2 s, and with no checkpoint it reloads rather than calling the flow's game over.
engine::Routine BodyTrigger::GameOverFastRoutine() {
    Motorcycle_Controller::crash = true;
    PlayCrashSounds();
    co_await engine::WaitForSeconds(0.2f);
    if (!finish) {
        if (auto* flow = FindTagged<SceneLoad>(engine(), "Canvas")) {
            if (engine().preferences().GetInt(prefs::kCheckpoint, 0) != 0) {
                flow->RetryGame();
            } else {
                flow->Reload();
            }
        }
    }
}

engine::Routine BodyTrigger::LevelComplete() {
    if (WinCrowdSC) {
        WinCrowdSC->Play();
    }
    // The longer wait leaves time for the record effects. The flag is read before it is cleared,
    // so that it serves one completion only.
    const float wait = NewRecord ? 4.0f : 2.0f;
    NewRecord = false;
    co_await engine::WaitForSeconds(wait);
    if (auto* flow = FindTagged<SceneLoad>(engine(), "Canvas")) {
        SetObjectActive(flow->LevelDetails, true);
        SetObjectActive(flow->Win, true);
    }
    // The answer may come after this object is gone, so the handler needs nothing of it.
    SubmitScore(engine(), DataStore::saveData.TotalStars, LeaderboardNames::TopRider, &BodyTrigger::ScoreSubmitted);
    // Must stay the last step, because the routine belongs to the object being destroyed.
    engine().Destroy(gameObject());
}

engine::Routine BodyTrigger::LevelFailed() {
    if (oohCrowdSC) {
        oohCrowdSC->Play();
    }
    co_await engine::WaitForSeconds(2.0f);
    if (auto* flow = FindTagged<SceneLoad>(engine(), "Canvas")) {
        SetObjectActive(flow->LevelDetails, true);
        SetObjectActive(flow->Over, true);
    }
    engine().Destroy(gameObject());
}

void BodyTrigger::SpawnUnderCamera(const engine::PrefabRef& effect, const engine::Vector3& localPosition) {
    if (!effect) {
        return;
    }
    if (engine::GameObject* copy = engine().Instantiate(effect, transform().position(), transform().rotation())) {
        if (engine::GameObject* camera = engine().FindWithTag("MainCamera")) {
            copy->SetParent(camera, true);
        }
        // Set after parenting, because the offset is meant in the camera's space; set earlier, it
        // would be taken relative to the old parent.
        copy->transform().SetLocalPosition(localPosition);
    }
}

void BodyTrigger::NewRecordFn() {
    GameManage* manager = FindTagged<GameManage>(engine(), "Canvas");
    if (!manager) {
        return;
    }
    engine::Random& random = engine().random();
    // An empty list gives a null prefab, which SpawnUnderCamera() skips. Otherwise Range must
    // exclude its upper bound: with 3 effects, Range(0, 3) has to give 0 to 2.
    auto pick = [&]() -> engine::PrefabRef {
        if (manager->JumpParticle.empty()) {
            return nullptr;
        }
        return manager->JumpParticle[static_cast<std::size_t>(random.Range(0, static_cast<int>(manager->JumpParticle.size())))];
    };
    // Picked in a statement of its own, since C++ does not fix the order in which arguments are
    // evaluated; this way the effect is always drawn before its distance. Both picks may give the
    // same effect.
    const engine::PrefabRef first = pick();
    SpawnUnderCamera(first, {1.5f, 0.0f, random.Range(2.0f, 3.0f)});
    const engine::PrefabRef second = pick();
    SpawnUnderCamera(second, {-1.5f, 0.0f, random.Range(2.0f, 3.0f)});
    SpawnUnderCamera(manager->NewRecordPr, {0.0f, 0.0f, 3.0f});
}

void BodyTrigger::ScoreSubmitted(bool success, sdk::gameservices::ResultCode code) {
    const std::string error = sdk::gameservices::ResultCodeName(code);
    if (!success) {
        engine::Log::Error("Score failed to submit: " + error);
    }
    engine::Log::Info(std::string("Submit score result: ") + (success ? "True" : "False") + " message:" + error);
}

}
