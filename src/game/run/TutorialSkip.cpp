/*
 * Saves the completion mark first and then asks the scene flow to move on, so the mark stands even
 * without a SceneLoad.
 */
#include "game/run/TutorialSkip.h"

#include "game/run/FindTagged.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"

namespace game {

void TutorialSkip::Describe(engine::TypeBuilder<TutorialSkip>& type) {
    type.Method("Skip", &TutorialSkip::Skip);
}

void TutorialSkip::Skip() {
    DataStore::saveData.isTutorialComplete = true;
    DataStore::Save();
    if (auto* flow = FindTagged<SceneLoad>(engine(), "Canvas")) {
        flow->TutorialComplete();
    }
}

}
