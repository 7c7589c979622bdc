// A run file dropped on the window, headless: the drop is the engine event the window's events become, and
// it installs the file as the rival ghost of its level, or refuses it, with a notice on screen either way.

#include "SceneTest.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/GhostSystem.h"
#include "game/ghosts/RunRecorder.h"
#include "game/state/AtomicFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr int kHome = 19;

// Builds a small valid run: 60 frames spaced kRunSampleTicks apart from clock 0, with x growing by
// 0.1 a frame up to 5.9. The final clock is taken from the last frame so that the two agree.
game::RunRecord ShortRun(int level) {
    game::RunRecord run;
    run.level = level;
    // Each frame below carries one pose for each name here, in the same order.
    run.parts = {"Chassis", "Rider/Head"};
    for (int i = 0; i < 60; ++i) {
        run.frames.push_back({i * game::kRunSampleTicks,
                              {game::QuantisePose(0.1f * i, 1, 0, 0, 0, 0, 1),
                               game::QuantisePose(0.1f * i, 2, 0, 0, 0, 0, 1)}});
    }
    run.finalClock = run.frames.back().clock;
    return run;
}

// Binary mode keeps line-end bytes as they are, so the result can be compared with an encoded run.
// A file that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class GhostDropTest : public testing_support::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(kHome);
        Step(2);
    }
    /// Writes `bytes` to a file outside the data folder and drops it on the window.
    void Drop(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = dataDir.path() / "downloads" / name;
        // The call returns an error, so a false result means the file was written.
        ASSERT_FALSE(game::ReplaceFileAtomically(file, bytes));
        engine->DropFile(file);
        Step(1);
    }
    std::string Notice() { return engine->GetSubsystem<game::GhostSystem>()->notice().shown(); }
};

// The good file goes first, so that each refused one has an installed rival it could wrongly
// replace. The rival is compared byte for byte after every drop, not just checked for existence.
TEST_F(GhostDropTest, AGoodFileBecomesTheRivalOfItsLevelAndABadOneChangesNothing) {
    const std::string good = game::EncodeRunFile(ShortRun(3));
    Drop("friend.run", good);
    EXPECT_EQ(Notice(), "Rival ghost installed for level 3");
    EXPECT_NE(engine->Find("GhostNotice"), nullptr) << "the notice is on screen";
    const std::filesystem::path rival = game::RivalGhostFile(dataDir.path(), 3);
    ASSERT_TRUE(std::filesystem::exists(rival));
    EXPECT_EQ(Bytes(rival), good);

    std::string damaged = good;
    // XOR with a nonzero value changes the byte whatever it was, while the length stays the same,
    // which keeps this case apart from the truncated one.
    damaged[damaged.size() / 2] ^= 0x5A;
    std::string truncated = good.substr(0, good.size() - 7);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } refused[] = {
        {"damaged.run", damaged, "damaged.run: not a usable run file: it is damaged"},
        {"truncated.run", truncated, "truncated.run: not a usable run file: it is truncated"},
        {"level16.run", game::EncodeRunFile(ShortRun(16)),
         "level16.run: not a usable run file: it is for level 16, which does not exist"},
        {"notes.txt", "a shopping list", "notes.txt: not a usable run file: it is not a Stuntline run file"},
    };
    for (const auto& c : refused) {
        Drop(c.name, c.bytes);
        // Searching backwards from position 0 can only match at the start, so the notice must
        // begin with this text but may go on after it.
        EXPECT_EQ(Notice().rfind(std::string("Ghost file refused: ") + c.reason, 0), 0u)
            << c.name << ": " << Notice();
        EXPECT_TRUE(log.Contains("Ghost file refused", engine::LogLevel::Warning)) << c.name;
        EXPECT_EQ(Bytes(rival), good) << c.name << " left the installed rival alone";
    }
    EXPECT_FALSE(std::filesystem::exists(game::RivalGhostFile(dataDir.path(), 16)));
    // Counts the entries in the ghosts folder, which also catches a refused file stored under some
    // other name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir.path() / "ghosts"),
                            std::filesystem::directory_iterator()),
              1)
        << "only the good file was installed";
}

TEST_F(GhostDropTest, TheNoticeGoesAfterAFewSeconds) {
    Drop("friend.run", game::EncodeRunFile(ShortRun(1)));
    ASSERT_FALSE(Notice().empty());
    // Looked at after 3 and after 6 seconds, so the notice has to end somewhere between the two.
    Simulate(3.0);
    EXPECT_FALSE(Notice().empty()) << "still there to be read";
    Simulate(3.0);
    EXPECT_TRUE(Notice().empty());
    // The object itself must be gone, not just its text.
    EXPECT_EQ(engine->Find("GhostNotice"), nullptr);
}

} // namespace
