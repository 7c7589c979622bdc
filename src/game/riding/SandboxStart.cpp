/*
 * Sets the motorcycle controller's shared static start flag during Awake.
 */
#include "game/riding/SandboxStart.h"

#include "game/riding/Motorcycle_Controller.h"

namespace game {

void SandboxStart::Awake() {
    Motorcycle_Controller::GameStart = true;
}

}
