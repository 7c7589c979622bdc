// A returning player whose progress file cannot be read is told once, on home, where it was kept.

#include "SceneTest.h"

#include "engine/ui/Text.h"
#include "game/menus/PlayerNotice.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr int kHome = 19;

class PlayerNoticeTest : public testing_support::SceneTest {
protected:
    bool NoticeShown() {
        engine::GameObject* panel = ComponentOf<game::PlayerNotice>("Canvas").Panel;
        return panel && panel->activeSelf();
    }
};

TEST_F(PlayerNoticeTest, AnUnreadableProgressFileIsNamedOnceOnHome) {
    // A folder where the save file belongs cannot be read as one; the store keeps it aside.
    std::filesystem::create_directory(dataDir.path() / "Models.bin");
    RestartGame();
    LoadScene(kHome);
    Step(2);
    ASSERT_TRUE(NoticeShown());
    const std::string message = ComponentOf<engine::ui::Text>("Canvas/PlayerNotice/Box/Message").text;
    EXPECT_TRUE(message.starts_with("Your progress could not be read; it has been kept in ")) << message;
    EXPECT_NE(message.find("Models.bin"), std::string::npos) << message;

    Click("OkBt");
    Step(1);
    EXPECT_FALSE(NoticeShown());

    // Told once: the next start finds a readable record and says nothing.
    RestartGame();
    LoadScene(kHome);
    Step(2);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(PlayerNoticeTest, ANewPlayerSeesNoNotice) {
    LoadScene(kHome);
    Step(2);
    EXPECT_FALSE(NoticeShown());
}

}
