// The music and sound switches of the settings panel, opened from home and from a level's pause panel.

#include "SettingsWorld.h"

#include "engine/audio/AudioSource.h"
#include "game/settings/Setting.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

namespace prefs = game::prefs;

class AudioSettingsTest : public SettingsWorld {
protected:
    // Ends in a slash, so a button's name can be added directly.
    static constexpr const char* kCard = "Canvas/Settings/SettingsPanel/Card/";

    bool MusicMuted() { return Object("MUSIC").GetComponent<engine::AudioSource>()->mute; }
    // The mark stands for off: it is shown when the switch is off and hidden when it is on.
    bool MarkShown(const char* button) { return Shown(std::string(kCard) + button + "/Off"); }
    /// An object with two sources, both playing, as a prop with two sounds would have.
    std::vector<engine::AudioSource*> TwoSourceProp() {
        engine::GameObject& prop = engine->CreateGameObject("Horns");
        // A braced list is evaluated from left to right, so element 0 is the source added first.
        // The test of the sound switch relies on that order.
        return {prop.AddComponent<engine::AudioSource>(), prop.AddComponent<engine::AudioSource>()};
    }
};

TEST_F(AudioSettingsTest, AFreshInstallHasMusicAndSoundOnWithBothMarksHidden) {
    Open(kHome);
    OpenSettingsPanel();
    Simulate(0.3);
    EXPECT_FALSE(MarkShown("MusicBt"));
    EXPECT_FALSE(MarkShown("SoundBt"));
    EXPECT_FALSE(MusicMuted());
    EXPECT_TRUE(game::Setting::isMusic);
    EXPECT_TRUE(game::Setting::isSoundEffect);
}

TEST_F(AudioSettingsTest, AStoredValueOtherThanOneIsOffAndTheFirstTapStoresOne) {
    struct Case {
        int stored;
        bool offAtStart;
        int storedAfterTap;
    };
    // Only an exact 1 means on. A stored 2 starts off with the mark shown and the music muted; the
    // tap turns it on and stores 1, after which the mark is hidden. A stored 1 goes the other way,
    // to 0.
    const Case cases[] = {{1, false, 0}, {0, true, 1}, {2, true, 1}, {-1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().SetInt(prefs::kMusic, c.stored);
        prefs().SetInt(prefs::kSound, c.stored);
        // The values are stored before home is opened again, so each case starts from its own and
        // not from what the last tap left.
        Open(kHome);
        OpenSettingsPanel();
        Simulate(0.3);
        EXPECT_EQ(MarkShown("MusicBt"), c.offAtStart);
        EXPECT_EQ(MarkShown("SoundBt"), c.offAtStart);
        EXPECT_EQ(MusicMuted(), c.offAtStart);

        Click(std::string(kCard) + "MusicBt");
        Click(std::string(kCard) + "SoundBt");
        EXPECT_EQ(prefs().GetInt(prefs::kMusic), c.storedAfterTap);
        EXPECT_EQ(prefs().GetInt(prefs::kSound), c.storedAfterTap);
        EXPECT_EQ(MarkShown("MusicBt"), c.storedAfterTap != 1);
        EXPECT_EQ(MusicMuted(), c.storedAfterTap != 1);
    }
}

TEST_F(AudioSettingsTest, SoundMutesOnlyTheFirstSourceOfAnObjectAndMusicOffKeepsTheMusicMuted) {
    Open(kHome);
    // Added after the scene is open and before a switch is tapped, so the switch has to find an
    // object that was not part of the scene.
    const std::vector<engine::AudioSource*> horns = TwoSourceProp();
    OpenSettingsPanel();
    // Music goes off first. If the sound switch also touched the music, turning sound back on
    // below would unmute it and show the mistake.
    Click(std::string(kCard) + "MusicBt");
    ASSERT_TRUE(MusicMuted());

    Click(std::string(kCard) + "SoundBt");
    EXPECT_TRUE(horns[0]->mute);
    EXPECT_FALSE(horns[1]->mute) << "only the first source of an object follows the switch";
    Click(std::string(kCard) + "SoundBt");
    EXPECT_FALSE(horns[0]->mute);
    EXPECT_TRUE(MusicMuted()) << "the sound pass leaves MUSIC alone";

    // An object made inactive keeps its state through a switch, until the next application.
    horns[0]->gameObject().SetActive(false);
    Click(std::string(kCard) + "SoundBt");
    // This third tap turned sound off, yet the source is still unmuted because its object was
    // inactive at that moment.
    EXPECT_FALSE(horns[0]->mute);
}

TEST_F(AudioSettingsTest, ThePausePanelOpensTheSamePanelAndItsSwitchesWorkWhilePaused) {
    WriteTutorialDoneRecord();
    Open(kLevel1);
    Simulate(0.5);
    Click("Canvas/HUD/PauseBt");
    ASSERT_TRUE(Shown("Canvas/PausePanel"));
    // Stops the test here if the game is not paused, since the checks below are about a time scale
    // of zero.
    ASSERT_EQ(engine->time().timeScale(), 0.0f);
    Click("Canvas/PausePanel/Card/SettingsBt");
    ASSERT_TRUE(Shown("Canvas/Settings/SettingsPanel"));

    Click(std::string(kCard) + "MusicBt");
    EXPECT_EQ(prefs().GetInt(prefs::kMusic), 0);
    EXPECT_TRUE(MusicMuted());
    EXPECT_TRUE(MarkShown("MusicBt"));
    // The graphics menu's switches do their work at the end of a frame, which comes while paused too.
    Click(std::string(kCard) + "GraphicsBt");
    Flip("fogEffect");
    EXPECT_EQ(prefs().GetInt(prefs::kFogEffect), 1);
    // The stored value and the renderer are checked apart: the first shows that the choice was
    // kept, the second that it was applied.
    EXPECT_TRUE(renderer().settings().fog.enabled);
    Click(std::string(kGraphics) + "BackBt");
    Click(std::string(kCard) + "CloseBt");
    EXPECT_FALSE(Shown("Canvas/Settings/SettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/PausePanel")) << "back on the pause panel, still paused";
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
}

TEST_F(AudioSettingsTest, ControlsOpensTheControlOptionsPanelOnceAndShowsItAgainLater) {
    Open(kHome);
    OpenSettingsPanel();
    engine::GameObject& settings = Any(kSettings);
    // Taken before the tap. A new child goes to the end, so this count is also the index of the
    // panel once it is built.
    const std::size_t before = settings.childCount();
    Click(std::string(kCard) + "ControlsBt");
    ASSERT_EQ(settings.childCount(), before + 1) << "the panel is built from its prefab under the settings";
    engine::GameObject* panel = settings.GetChild(before);
    EXPECT_TRUE(panel->activeInHierarchy());
    // Hides the panel without removing it, so the next tap must show the same object and leave the
    // child count as it is.
    panel->SetActive(false);
    Click(std::string(kCard) + "ControlsBt");
    EXPECT_EQ(settings.childCount(), before + 1) << "not built twice";
    EXPECT_TRUE(panel->activeInHierarchy());
    // A panel that closes by removing itself is built again at the next tap.
    engine->Destroy(*panel);
    // The removal needs a frame. From here on the old pointer is no longer valid, so the rebuilt
    // panel is looked up by its index again.
    Step(1);
    ASSERT_EQ(settings.childCount(), before);
    Click(std::string(kCard) + "ControlsBt");
    ASSERT_EQ(settings.childCount(), before + 1);
    EXPECT_TRUE(settings.GetChild(before)->activeInHierarchy());
}

}
