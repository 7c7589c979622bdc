#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace game {

/// A self-starting map controller: advances "CurrentLevel" (the next of levels 1-8, else a random one of
/// 1-10), drives the chosen vehicle there and loads the level at once, without the loading screen. Reads no
/// save record and shows no level panel.
class QuickLoadLevel : public engine::Component {
public:
    /// Levels up to this one advance to the next; after it a random level of 1-kRandomLevels follows.
    static constexpr int kLastInOrder = 8;
    static constexpr int kRandomLevels = 10;

    static void Describe(engine::TypeBuilder<QuickLoadLevel>& type);

    std::vector<engine::Ref<engine::GameObject>> Lpose;
    std::vector<engine::Ref<engine::GameObject>> BikePos;
    engine::Ref<engine::GameObject> MainCamera;
    /// The title board: an Animator with the trigger "UpDown", and as its first child the title label.
    engine::Ref<engine::GameObject> LevelBoard;
    std::vector<engine::Ref<engine::GameObject>> Vehicls;
    engine::Ref<engine::GameObject> Particle;
    /// The level about to start, 1-15.
    int CurrentLevel = 1;
    int CurrentVehicle = 0;
    bool isLightStart = false;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine LevelStart();
};

}
