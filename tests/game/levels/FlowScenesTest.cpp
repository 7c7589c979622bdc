// The two scenes around the levels: the start-up scene (intro, then home through the loading screen) and the
// tutorial's skip (from the second visit on it marks the tutorial done and goes on to the vehicle selection).

#include "SceneTest.h"
#include "engine/video/VideoPlayer.h"
#include "game/run/LevelManager.h"
#include "game/run/Load.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <gtest/gtest.h>

namespace {

class FlowScenesTest : public testing_support::SceneTest {
protected:
    int ActiveBuildIndex() const {
        const engine::Scene* scene = engine->scenes().activeScene();
        return scene ? scene->buildIndex() : -1;
    }
    /// Seconds of frames until `done` holds, or -1 after `limit` seconds.
    template <class Done> double SecondsUntil(Done done, double limit) {
        const double start = engine->time().unscaledTime();
        while (!done()) {
            if (engine->time().unscaledTime() - start > limit) {
                return -1.0;
            }
            Step(1);
        }
        return engine->time().unscaledTime() - start;
    }
    /// Warnings and errors, but the first start's note that there is no save file yet.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level != engine::LogLevel::Info &&
                line.text.find("(Models.bin) does not exist") == std::string::npos) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
};

TEST_F(FlowScenesTest, TheStartUpScenePlaysTheIntroThenGoesHomeThroughTheLoadingScreen) {
    LoadScene(0);
    Step(1);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    EXPECT_EQ(prefs().GetInt(game::prefs::kTotalRun, 0), 1);
    auto& load = ComponentOf<game::Load>("Start");
    auto& video = ComponentOf<engine::VideoPlayer>("Video");
    EXPECT_EQ(load.vid, &video);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_TRUE(Object("Video/Card/Title").activeInHierarchy()) << "the title card stands in for the picture";

    const double end = SecondsUntil([&] { return load.isVideoEnd; }, 8.0);
    EXPECT_NEAR(end, video.length(), 0.2);
    EXPECT_FALSE(engine->Find("Video"));
    EXPECT_TRUE(Object("Canvas/Img").activeInHierarchy());
    EXPECT_TRUE(Object("Canvas/LoadingBar").activeInHierarchy());
    ASSERT_NE(game::LevelManager::Instanse, nullptr);
    EXPECT_TRUE(game::LevelManager::Instanse->isLoading());
    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 19; }, 8.0), 0.0);
}

TEST_F(FlowScenesTest, SkippingTheTutorialMarksItDoneAndGoesToTheVehicleSelection) {
    prefs().SetInt(game::prefs::kTutorialCount, 1);
    LoadScene(20);
    Step(2);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    ASSERT_FALSE(game::DataStore::saveData.isTutorialComplete);
    Click("SkipButton1");
    EXPECT_TRUE(game::DataStore::saveData.isTutorialComplete);
    EXPECT_TRUE(game::SaveStore(dataDir.path() / "Models.bin").Read().data.isTutorialComplete)
        << "saved at once";
    ASSERT_NE(game::LevelManager::Instanse, nullptr);
    EXPECT_TRUE(game::LevelManager::Instanse->isLoading());
    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 16; }, 8.0), 0.0);
}

} // namespace
