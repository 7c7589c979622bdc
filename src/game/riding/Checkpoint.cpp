/*
 * Handles the ride through a gate and the respawn at it. Firing raises the checkpoint count at
 * once, awards stars, switches on the gate's effects and makes it the last point; a short routine
 * then stores the run's time and flips. The count also tells the crash routines that a retry is
 * possible, while Reset() needs only the class-wide position.
 */
#include "game/riding/Checkpoint.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/menus/LevelSelection.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/PlayerSelect.h"
#include "game/run/GameManage.h"
#include "game/state/PrefKeys.h"
#include "game/state/TimeSpan.h"

namespace game {

void Checkpoint::Describe(engine::TypeBuilder<Checkpoint>& type) {
    type.Field("activatedColor", &Checkpoint::activatedColor)
        .Field("objectToChangeColor", &Checkpoint::objectToChangeColor)
        .Field("Light", &Checkpoint::Light)
        .Field("Particle", &Checkpoint::Particle);
}

void Checkpoint::Start() {
    audioSource = GetComponent<engine::AudioSource>();
}

// Does nothing without a canvas that carries the spawner. Before the first gate fires, `Pos` is
// still the origin.
void Checkpoint::Reset(engine::Engine& engine) {
    engine::GameObject* canvas = engine.FindWithTag("Canvas");
    if (auto* spawner = canvas ? canvas->GetComponent<PlayerSelect>() : nullptr) {
        spawner->Respan(Pos.x, Pos.y, Pos.z);
    }
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    // The controllable check keeps a rider who has already finished from firing a gate.
    if (!IsLastPoint() && other.gameObject().CompareTag("MainBody") && Motorcycle_Controller::isControllable) {
        Fire();
    }
}

void Checkpoint::Fire() {
    engine::Preferences& preferences = engine().preferences();
    preferences.SetInt(prefs::kCheckpoint, preferences.GetInt(prefs::kCheckpoint, 0) + 1);
    engine::GameObject* canvas = engine().FindWithTag("Canvas");
    if (auto* manager = canvas ? canvas->GetComponent<GameManage>() : nullptr) {
        manager->updateStars(LevelSelection::CheckPintStars);
    }
    if (Particle) {
        engine().Instantiate(Particle, transform().position(), transform().rotation());
    }
    if (auto* gate = GetComponent<engine::BoxCollider>()) {
        // Only the last gate is remembered, so after gates A and B, riding back through A would
        // fire it again if its collider stayed on.
        gate->SetEnabled(false);
    }
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
    }
    if (Light) {
        Light->SetActive(true);
    }
    StartCoroutine(StoreProgress());
    lastPoint = &transform();
    // Must change together with `lastPoint`, as IsLastPoint() trusts the address only while this
    // gate's lifetime lasts.
    s_lastPointAlive = gameObject().lifetime();
    Pos = {transform().position().x, transform().position().y, 0.0f};
    if (objectToChangeColor) {
        objectToChangeColor->SetColor(activatedColor);
    }
    if (audioSource) {
        audioSource->Play();
    }
}

engine::Routine Checkpoint::StoreProgress() {
    co_await engine::WaitForSeconds(0.2f);
    engine::Preferences& preferences = engine().preferences();
    // Read after the wait, so a flip counted within 0.2 s of passing the gate is still stored.
    const std::string time = FormatTimeSpan(GameManage::timePlaying);
    preferences.SetString(prefs::kCheckpointTime, time);
    preferences.SetInt(prefs::kFlips, GameManage::Flips);
    engine::Log::Info("CheckpointTime = " + time);
    engine::Log::Info("CheckpointFlips = " + std::to_string(GameManage::Flips));
    engine::Log::Info("CheckpointCall = " + std::to_string(preferences.GetInt(prefs::kCheckpoint, 0)));
}

}
