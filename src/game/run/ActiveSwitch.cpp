/*
 * Registers the switch for scene data and works out at each call which object it acts on.
 */
#include "game/run/ActiveSwitch.h"

namespace game {

void ActiveSwitch::Describe(engine::TypeBuilder<ActiveSwitch>& type) {
    type.Field("target", &ActiveSwitch::target)
        .Method("Show", &ActiveSwitch::Show)
        .Method("Hide", &ActiveSwitch::Hide)
        .Method("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool active) {
    (target ? *target : gameObject()).SetActive(active);
}

}
