/*
 * Starts a coroutine that waits 2.5 s and then deactivates UI; an empty UI is skipped.
 */
#include "game/run/MainLoad.h"

#include "game/run/OptionalRefs.h"

namespace game {

void MainLoad::Describe(engine::TypeBuilder<MainLoad>& type) {
    type.Field("UI", &MainLoad::UI);
}

void MainLoad::Start() {
    StartCoroutine(HideLater());
}

engine::Routine MainLoad::HideLater() {
    co_await engine::WaitForSeconds(2.5f);
    SetObjectActive(UI, false);
}

}
