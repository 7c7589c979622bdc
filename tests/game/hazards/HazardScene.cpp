/*
 * Puts a level or the props showcase into a known starting state and gives hazard tests a grip on
 * the vehicle in it. Both ways in first clear the static run state and replace the save record,
 * then set the preferences, load the scene and step two frames so that a vehicle exists. The
 * vehicle is looked up by its Player tag at each call, so no pointer to it is kept across a
 * reload.
 */
#include "HazardScene.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/riding/BodyTrigger.h"
#include "game/run/GameManage.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <cmath>
#include <limits>

namespace hazards_test {

namespace {

void ClearRunState(const std::filesystem::path& dataDir) {
    // A player past the tutorial, whose levels run the countdown, and who owns every vehicle (an unowned
    // one would be ridden as the main bike).
    game::SaveData record;
    record.isTutorialComplete = true;
    record.isVespaUnLock = true;
    record.isGhostRiderUnlock = true;
    record.isBatmanUnlock = true;
    // Disk and memory get the same record, so whichever of the two is read shows the tutorial done
    // and the vehicles owned.
    game::SaveStore(dataDir / "Models.bin").Save(record);
    game::DataStore::saveData = record;
    game::GameManage::Stars = 0;
    game::GameManage::Flips = 0;
    game::GameManage::timePlaying = game::TimeSpan{0};
    game::BodyTrigger::finish = false;
    game::Motorcycle_Controller::crash = false;
    game::Motorcycle_Controller::GameStart = false;
}

}

void HazardScene::StartLevel(int level, int vehicle) {
    ClearRunState(dataDir.path());
    prefs().SetInt(game::prefs::kCurrentLevel, level);
    prefs().SetInt(game::prefs::kCurrentVehicle, vehicle);
    prefs().SetInt(game::prefs::kCheckpoint, 0);
    LoadScene(level);
    // The spawner starts at the next frame, the vehicle it makes at the one after.
    Step(2);
}

void HazardScene::StartShowcase(bool waitForGo) {
    ClearRunState(dataDir.path());
    prefs().SetInt(game::prefs::kCurrentLevel, 1);
    prefs().SetInt(game::prefs::kCurrentVehicle, 0);
    prefs().SetInt(game::prefs::kCheckpoint, 0);
    engine->scenes().LoadSceneFile(testing_support::AssetsDir() / "scenes" / "props_showcase.json");
    Step(2);
    if (waitForGo) {
        // ASSERT_TRUE returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(WaitForGo());
    }
}

bool HazardScene::WaitForGo(double seconds) {
    return SimulateUntil(seconds, [] { return game::Motorcycle_Controller::GameStart; });
}

game::Motorcycle_Controller* HazardScene::Rider() const {
    engine::GameObject* player = engine->FindWithTag("Player");
    return player ? player->GetComponent<game::Motorcycle_Controller>() : nullptr;
}

// Throws where Rider() would return null, since a reference cannot stand for a missing vehicle.
engine::Rigidbody& HazardScene::Chassis() const {
    game::Motorcycle_Controller* rider = Rider();
    if (!rider || !rider->body) {
        throw std::runtime_error("no vehicle with a chassis");
    }
    return *rider->body;
}

void HazardScene::PlaceVehicle(float x, float y, float degrees) {
    engine::GameObject* player = engine->FindWithTag("Player");
    if (!player) {
        throw std::runtime_error("no vehicle");
    }
    player->transform().SetPosition({x, y, 0.0f});
    player->transform().SetEulerAngles({0.0f, 0.0f, degrees});
    for (auto* body : player->GetComponentsInChildren<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
    }
}

float HazardScene::SurfaceBelow(float x, float fromY) {
    auto* physics = engine->GetSubsystem<engine::PhysicsWorld>();
    const int layer = engine->scenes().LayerFromName("Default");
    engine::RaycastHit hit;
    // With the default fromY of 60 the ray reaches down to y = -140. Only the Default layer counts
    // and triggers are ignored, so the ray passes through a trigger volume to the solid below it.
    if (!physics->Raycast({x, fromY, 0.0f}, {0, -1, 0}, hit, 200.0f, engine::LayerBit(layer),
                          engine::QueryTriggerInteraction::Ignore)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return hit.point.y;
}

bool HazardScene::PanelShown(const std::string& name) {
    engine::GameObject* panel = engine->Find("Canvas/" + name);
    // False for a missing panel, and for one that is itself active under an inactive parent.
    return panel && panel->activeInHierarchy();
}

}
