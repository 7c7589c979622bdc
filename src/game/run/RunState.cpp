/*
 * Writes the start values into the static members that the run's classes share. Only memory is
 * reset: the save record and the stored preferences, the checkpoint number among them, stay as
 * they are, so a caller that wants those cleared must do it separately.
 */
#include "game/run/RunState.h"

#include "game/riding/BodyTrigger.h"
#include "game/riding/Checkpoint.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/run/TouchControlsReveal.h"

namespace game {

void ResetRunState() {
    Motorcycle_Controller::crash = false;
    Motorcycle_Controller::crashed = false;
    Motorcycle_Controller::GameStart = false;
    Motorcycle_Controller::isControllable = true;
    BodyTrigger::finish = false;
    GameManage::timePlaying = TimeSpan{0};
    GameManage::CurrentClock.clear();
    GameManage::Stars = 0;
    GameManage::Flips = 0;
    SceneLoad::quickMap = false;
    Checkpoint::lastPoint = nullptr;
    Checkpoint::Pos = engine::Vector3{0.0f};
    TouchControlsReveal::touchSeen = false;
}

}
