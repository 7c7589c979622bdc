#pragma once

namespace game {

/// The platform screens that the scene-flow buttons open, offered by the game-services component on the
/// object tagged "GameService". It implements this beside engine::Component; callers find it with
/// GetComponent<GameServiceScreens>() on that object, and a missing component means nothing happens.
class GameServiceScreens {
public:
    virtual ~GameServiceScreens() = default;
    virtual void ShowLeaderBoard() = 0;
    virtual void ShowAcchivements() = 0;
};

}
