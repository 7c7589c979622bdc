#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace game {

/// The spawner on the level's "Canvas" object: creates the chosen vehicle at the start mark or at the mark
/// of the checkpoint the run resumes from.
class PlayerSelect : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerSelect>& type);

    /// Vehicle templates by vehicle number 0-3.
    std::vector<engine::PrefabRef> Player;
    engine::Ref<engine::GameObject> PlayerStartPos;
    engine::Ref<engine::GameObject> PlayerStartPos1;
    engine::Ref<engine::GameObject> PlayerStartPos2;
    engine::Ref<engine::GameObject> PlayerStartPos3;

    /// Creates the chosen vehicle at a position with no rotation.
    void Respan(float Pos_x, float Pos_y, float Pos_z);
    /// The template of the vehicle the run rides (RideVehicle: the stored choice if owned, else vehicle 0);
    /// a number with no template falls back to vehicle 0 (logged).
    engine::PrefabRef ChosenTemplate() const;

protected:
    void Start() override;
};

}
