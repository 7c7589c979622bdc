/*
 * Overwrites the engine's time scale with 0 or 1, whatever it held before.
 */
#include "game/riding/hazards/StopGame.h"

namespace game {

void StopGame::Describe(engine::TypeBuilder<StopGame>& type) {
    type.Field("isStop", &StopGame::isStop);
}

void StopGame::Write() {
    engine().time().SetTimeScale(isStop ? 0.0f : 1.0f);
}

}
