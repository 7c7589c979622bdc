// A run file made by another build of the game plays here as it was ridden and is written back unchanged.
//
// tests/data/ghosts/level01_release.run was made by the release build (`cmake --preset release`, then
// `cmake --build --preset release --target stuntline`): the save tool encoded
// tests/data/recordings/tutorial_done.json into a fresh data folder, then
// `build/release/stuntline --headless --data-dir DIR --scene 1 --play-recording tests/data/recordings/level01.rec`
// finished level 1 and left DIR/ghosts/level01.run, copied here as it was.

#include "SceneTest.h"
#include "TempDir.h"
#include "engine/core/GameObject.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/RunRecorder.h"
#include "game/run/GameManage.h"
#include "game/state/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::filesystem::path ReleaseRunFile() {
    return testing_support::TestDataDir() / "ghosts" / "level01_release.run";
}

class RunFileAcrossBuildsTest : public testing_support::SceneTest {
protected:
    void SetUp() override {
        m_bytes = Bytes(ReleaseRunFile());
        game::RunFileRead read = game::DecodeRunFile(m_bytes, 1);
        ASSERT_TRUE(read.run) << read.error;
        m_run = std::move(*read.run);
    }
    std::string m_bytes;
    game::RunRecord m_run;
};

TEST_F(RunFileAcrossBuildsTest, TheReleaseBuildsRunOfLevel1ReadsAsAWholeRide) {
    EXPECT_EQ(m_run.level, 1);
    EXPECT_EQ(m_run.vehicle, 0);
    ASSERT_GT(m_run.frames.size(), 10u * game::kRunSampleRate) << "more than ten seconds of riding";
    for (std::size_t i = 1; i < m_run.frames.size(); ++i) {
        // Samples lie at exactly k/30 s of riding, in ticks of 100 ns.
        ASSERT_EQ(m_run.frames[i].clock - m_run.frames.front().clock,
                  static_cast<std::int64_t>(i) * 10'000'000 / game::kRunSampleRate)
            << "sample " << i;
        ASSERT_EQ(m_run.frames[i].poses.size(), m_run.parts.size());
    }
    EXPECT_NE(std::find(m_run.parts.begin(), m_run.parts.end(), "Chassis"), m_run.parts.end());
    EXPECT_NEAR(static_cast<double>(m_run.frames.back().clock), static_cast<double>(m_run.finalClock), 1e6);
}

TEST_F(RunFileAcrossBuildsTest, ItRidesAsTheLevelsGhostPosedAsTheFileSays) {
    ASSERT_FALSE(game::ReplaceFileAtomically(game::GhostFile(dataDir.path(), 1), m_bytes));
    ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(), 1, 0));
    LoadScene(1);
    Step(2);
    engine::GameObject* ghost = engine->Find("Ghost");
    ASSERT_NE(ghost, nullptr);
    // Part names hold slashes ("Rider/Head"), so the ghost's parts are found by name, not by path.
    const auto partShown = [&](const std::string& name) -> engine::GameObject& {
        for (const auto& child : ghost->children()) {
            if (child->name() == name) {
                return *child;
            }
        }
        throw std::runtime_error("the ghost has no part " + name);
    };
    for (double seconds : {6.0, 4.0, 5.0}) {
        Simulate(seconds);
        const std::int64_t clock = game::GameManage::timePlaying.count();
        ASSERT_GT(clock, 0);
        const std::size_t sample =
            std::min<std::size_t>(static_cast<std::size_t>(clock / game::kRunSampleTicks), m_run.frames.size() - 1);
        for (std::size_t part = 0; part < m_run.parts.size(); ++part) {
            float position[3], rotation[4];
            game::PoseValues(m_run.frames[sample].poses[part], position, rotation);
            const engine::Vector3 shown = partShown(m_run.parts[part]).transform().position();
            EXPECT_FLOAT_EQ(shown.x, position[0]) << m_run.parts[part] << " at sample " << sample;
            EXPECT_FLOAT_EQ(shown.y, position[1]) << m_run.parts[part] << " at sample " << sample;
            EXPECT_FLOAT_EQ(shown.z, position[2]) << m_run.parts[part] << " at sample " << sample;
        }
    }
}

TEST_F(RunFileAcrossBuildsTest, WrittenBackByThisBuildItIsTheSameBytes) {
    EXPECT_EQ(game::EncodeRunFile(m_run), m_bytes);
    // And through the game's own way out: installed as the level's ghost, then exported.
    ASSERT_FALSE(game::ReplaceFileAtomically(game::GhostFile(dataDir.path(), 1), m_bytes));
    const std::filesystem::path exported = dataDir.path() / "exported.run";
    EXPECT_EQ(game::ExportGhost(dataDir.path(), 1, exported), "");
    EXPECT_EQ(Bytes(exported), m_bytes);
}

} // namespace
