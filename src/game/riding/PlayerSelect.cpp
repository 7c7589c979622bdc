/*
 * Spawns the run's vehicle when the level starts and again on request. Start turns the stored
 * checkpoint number into a spawn mark, stores the number for the next spawn and creates the
 * vehicle there. Respan ignores both marks and stored number and takes its position from the
 * caller. Both get the template from ChosenTemplate.
 */
#include "game/riding/PlayerSelect.h"

#include "engine/core/Log.h"
#include "game/run/RideVehicle.h"
#include "game/state/PrefKeys.h"

namespace game {

void PlayerSelect::Describe(engine::TypeBuilder<PlayerSelect>& type) {
    type.Field("Player", &PlayerSelect::Player)
        .Field("PlayerStartPos", &PlayerSelect::PlayerStartPos)
        .Field("PlayerStartPos1", &PlayerSelect::PlayerStartPos1)
        .Field("PlayerStartPos2", &PlayerSelect::PlayerStartPos2)
        .Field("PlayerStartPos3", &PlayerSelect::PlayerStartPos3);
}

// A negative number, one past the end of the list and an empty slot all fall back to the first
// entry; an empty list gives null.
engine::PrefabRef PlayerSelect::ChosenTemplate() const {
    const int vehicle = RideVehicle(engine().preferences(), "PlayerSelect");
    if (vehicle >= 0 && vehicle < static_cast<int>(Player.size()) && Player[static_cast<std::size_t>(vehicle)]) {
        return Player[static_cast<std::size_t>(vehicle)];
    }
    engine::Log::Warning("CurrentVehicle " + std::to_string(vehicle) + " has no vehicle template; using vehicle 0");
    return Player.empty() ? nullptr : Player.front();
}

void PlayerSelect::Start() {
    engine::Preferences& preferences = engine().preferences();
    const int checkpoint = preferences.GetInt(prefs::kCheckpoint, 0);
    engine::GameObject* mark = PlayerStartPos;
    // A stored 3 spawns at PlayerStartPos3 and leaves 2, so the next Start uses PlayerStartPos2.
    switch (checkpoint) {
        case 0:
            break;
        case 1:
            mark = PlayerStartPos1;
            break;
        case 2:
            mark = PlayerStartPos2;
            break;
        case 3:
            mark = PlayerStartPos3;
            break;
        default:
            break;
    }
    // Each respawn uses up one gate passed; a value outside 0-3 starts afresh.
    preferences.SetInt(prefs::kCheckpoint, checkpoint >= 1 && checkpoint <= 3 ? checkpoint - 1 : 0);
    // The stored number has already been lowered here, so a missing mark still uses up its gate.
    if (!mark) {
        engine::Log::Warning("PlayerSelect: no spawn mark for checkpoint " + std::to_string(checkpoint));
        mark = PlayerStartPos;
    }
    // Without even a start mark, the spawner's own position serves.
    const engine::Vector3 at = mark ? mark->transform().position() : transform().position();
    engine().Instantiate(ChosenTemplate(), at, transform().rotation());
}

void PlayerSelect::Respan(float Pos_x, float Pos_y, float Pos_z) {
    engine().Instantiate(ChosenTemplate(), {Pos_x, Pos_y, Pos_z}, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

}
