#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "sdk/gameservices/GameServices.h"

#include <string>

namespace engine {
class AudioSource;
class Collider;
}

namespace game {

class GameManage;

/// On the rider's body part tagged "MainBody": decides how a run ends. Touching "Ground", "Die" or "wood"
/// crashes; entering the volume tagged "Finish" judges the run against the level's requirements.
class BodyTrigger : public engine::Component {
public:
    /// The run has reached the finish volume; class-wide, reset when a rider body starts.
    static inline bool finish = false;

    static void Describe(engine::TypeBuilder<BodyTrigger>& type);

    engine::AudioClipRef bonesCrackSound, hitSound, oohCrowdSound, WinSound;
    engine::AudioSource* bonesCrackSC = nullptr;
    engine::AudioSource* hitSC = nullptr;
    engine::AudioSource* oohCrowdSC = nullptr;
    engine::AudioSource* WinCrowdSC = nullptr;
    /// The level being played, 1-based.
    int CurrentLevel = 1;
    /// A new record was set at this finish; lengthens the completion wait.
    bool NewRecord = false;
    /// The vehicle root that carries the controller.
    engine::Ref<engine::GameObject> Player;

    /// Starts the crash routine; for binding in scenes and for hazards.
    void GameOverFn();
    /// The quick crash routine, for the scene flow's Die().
    void GameOverFast();
    void NewRecordFn();
    static void ScoreSubmitted(bool success, sdk::gameservices::ResultCode code);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    engine::Routine GameOver();
    engine::Routine GameOverFastRoutine();
    engine::Routine LevelComplete();
    engine::Routine LevelFailed();
    void JudgeRun();
    void PlayCrashSounds();
    engine::AudioSource* AddSource(const engine::AudioClipRef& clip);
    void SpawnUnderCamera(const engine::PrefabRef& effect, const engine::Vector3& localPosition);
};

}
