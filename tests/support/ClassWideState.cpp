/*
 * Assigns a default-constructed save record in memory after resetting the run.
 */
#include "ClassWideState.h"

#include "game/run/RunState.h"
#include "game/state/DataStore.h"

namespace testing_support {

void ResetClassWideState() {
    game::ResetRunState();
    game::DataStore::saveData = game::SaveData{};
}

}
