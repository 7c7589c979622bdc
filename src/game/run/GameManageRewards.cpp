// The finish, triple-reward and continue operations of GameManage: the parts that bank stars in the progress
// record or leave the scene.

#include "engine/core/Log.h"
#include "game/run/CountUp.h"
#include "game/run/FindTagged.h"
#include "game/riding/BodyTrigger.h"
#include "game/run/GameManage.h"
#include "game/run/LevelManager.h"
#include "game/run/OptionalRefs.h"
#include "game/run/RewardAds.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

void AddToTotalStars(std::int64_t stars) {
    DataStore::saveData.TotalStars =
        ClampStars(static_cast<std::int64_t>(DataStore::saveData.TotalStars) + stars);
}

}

void GameManage::updateStarsFinish(int s) {
    SetLabel(ClockComplete, CurrentClock);
    const std::int32_t settled = SettledStars();
    StartCountUp(static_cast<std::int64_t>(settled) + s);
    AddToTotalStars(static_cast<std::int64_t>(s) + settled);
    DataStore::Save();
}

void GameManage::finish() {
    SetLabel(ClockComplete, CurrentClock);
    SetLabel(FinishStar, std::to_string(Stars));
    // An award still counting up is banked with the rest.
    AddToTotalStars(SettledStars());
    DataStore::Save();
}

void GameManage::X3But() {
    // Without an advertising manager nothing happens: the button stays for a later try.
    if (auto* ads = FindTagged<RewardAds>(engine(), "AdsManager")) {
        SetObjectActive(X3, false);
        ads->RequestX3RewardAd();
    }
}

void GameManage::X3Reward() {
    // S is the run's stars as settled: an award still counting up is part of what is tripled.
    const std::int32_t stars = SettledStars();
    const std::int32_t tripled = ClampStars(3 * static_cast<std::int64_t>(stars));
    StartCountUp(tripled);
    SetLabel(FinishStar, std::to_string(stars));
    AddToTotalStars(2 * static_cast<std::int64_t>(stars));
    if (Level* record = LevelRecord()) {
        record->unlocked = true;
        record->Stars = tripled;
    }
    DataStore::Save();
}

void GameManage::ContinuePress() {
    if (LevelManager::TransitionRunning()) {
        return;
    }
    // A run that reached the finish and failed there is continued from the level's start with the
    // requirement counts afresh: it must earn its flips (and their stars) again, not pass on the failed run's.
    auto freshAfterFailedFinish = [this] {
        if (BodyTrigger::finish) {
            Stars = 0;
            Flips = 0;
            engine().preferences().SetInt(prefs::kCheckpoint, 0);
        }
    };
    if (TotalHearts >= 1) {
        freshAfterFailedFinish();
        engine().time().SetTimeScale(1.0f);
        --TotalHearts;
        // Not written here: the heart reaches the file with the next save.
        DataStore::saveData.TotalHeart = TotalHearts;
        SetObjectActive(ContinueUI, false);
        const engine::Scene* scene = engine().scenes().activeScene();
        if (scene && scene->buildIndex() >= 0) {
            engine().scenes().LoadScene(scene->buildIndex());
        } else {
            engine::Log::Error("GameManage: the active scene has no build index to load again");
        }
        return;
    }
    if (engine().application().internetReachability() != engine::NetworkReachability::NotReachable) {
        // Without an advertising manager nothing happens: the panel stays, so the player is not left without
        // one.
        if (auto* ads = FindTagged<RewardAds>(engine(), "AdsManager")) {
            freshAfterFailedFinish();
            SetObjectActive(ContinueUI, false);
            ads->RequestContinueRewardAd();
        }
        return;
    }
    SetObjectActive(InternetCheck, true);
}

}
