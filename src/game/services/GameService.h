#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/run/GameServiceScreens.h"
#include "game/services/AchievementNames.h"

#include <cstdint>
#include <vector>

namespace sdk::gameservices {
class GameServices;
}

namespace game {

/// Connects the game to the game-services platform: signs the player in when it starts, grants the
/// achievements from the player's progress every frame while signed in, and opens the platform's screens.
/// The first one survives scene loads; later copies remove themselves.
class GameService : public engine::Component, public GameServiceScreens {
public:
    /// The one that survives scene changes; empty until the first starts and once it is gone.
    static engine::Ref<GameService> Instance;

    /// Every achievement in declaration order, filled when the component starts.
    std::vector<AchievementNames> allAchievements;
    /// Launches counted in "TotalRun" when the component started.
    std::int32_t GameRun = 0;

    static void Describe(engine::TypeBuilder<GameService>& type);

    void Login();
    void ShowLeaderBoard() override;
    void ShowAcchivements() override;
    /// `indexNumberAchievements` indexes allAchievements.
    void SubmitAchivements(int indexNumberAchievements);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    sdk::gameservices::GameServices* Platform() const;
    bool SignedIn() const;
    void Submit(AchievementNames achievement);

    bool m_duplicate = false;
};

}
