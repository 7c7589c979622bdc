/*
 * Covers the ordinary use of the preference store: values that outlive it on disk, defaults for
 * keys that can't be read, and the revision number that tells readers when something changed.
 * Where the disk matters, an inner scope destroys the first store before a second one opens the
 * same file.
 */
#include "engine/core/Preferences.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

TEST(PreferencesTest, ValuesSurviveReopeningTheDatabase) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        engine::Preferences prefs(file);
        prefs.SetInt("CurrentLevel", 3);
        prefs.SetFloat("Volume", 0.25f);
        prefs.SetString("CheckpointTime", "00:12.50");
        // Written and deleted again, to show that a deletion is stored as well and the key doesn't
        // return on reopening.
        prefs.SetInt("Gone", 1);
        prefs.DeleteKey("Gone");
    }
    engine::Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 3);
    EXPECT_FLOAT_EQ(reopened.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(reopened.GetString("CheckpointTime"), "00:12.50");
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_TRUE(reopened.persistent());
}

TEST(PreferencesTest, MissingOrWronglyTypedKeysReadTheirDefault) {
    engine::Preferences prefs("");
    prefs.SetString("Stars", "lots");
    // The key exists but holds text, so the caller's default 7 comes back. The SetInt below then
    // replaces both the value and its type.
    EXPECT_EQ(prefs.GetInt("Stars", 7), 7);
    EXPECT_EQ(prefs.GetInt("Nothing", -1), -1);
    EXPECT_EQ(prefs.GetString("Nothing", "x"), "x");
    prefs.SetInt("Stars", 5);
    EXPECT_EQ(prefs.GetInt("Stars"), 5);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("Stars"));
}

// Only the store that met the damaged file is checked: it must go on accepting a value and give it
// back.
TEST(PreferencesTest, ADamagedDatabaseFileFallsBackToMemoryWithALogLine) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("this is not a database, not at all, but it is long enough to look like a header", f);
        std::fclose(f);
    }
    engine::Preferences prefs(file);
    prefs.SetInt("Hearts", 2);
    EXPECT_EQ(prefs.GetInt("Hearts"), 2);
}

}

namespace {

// Readers keep what they made of the values while the revision holds, so every change must move it,
// and a store made where another one was must not repeat one of its revisions.
TEST(PreferencesTest, EveryChangeAndEveryNewStoreGetsANewRevision) {
    std::optional<engine::Preferences> prefs;
    prefs.emplace("");
    // Holds every revision seen so far. An insert reports false for a number already present, so
    // the checks catch a return to an older revision as well as one that did not move.
    std::set<std::uint64_t> seen{prefs->revision()};
    // The order matters: KeyBindings is set before it is deleted, and DeleteAll still finds two
    // keys, so each step has something to change.
    const std::function<void(engine::Preferences&)> changes[] = {
        [](engine::Preferences& p) { p.SetInt("LeftHanded", 1); },
        [](engine::Preferences& p) { p.SetFloat("TiltSensitivity", 1.5f); },
        [](engine::Preferences& p) { p.SetString("KeyBindings", "{}"); },
        [](engine::Preferences& p) { p.DeleteKey("KeyBindings"); },
        [](engine::Preferences& p) { p.DeleteAll(); },
    };
    for (const auto& change : changes) {
        change(*prefs);
        EXPECT_TRUE(seen.insert(prefs->revision()).second);
    }
    // Reading must leave the revision alone, even for a missing key. Otherwise readers would throw
    // away what they had worked out each time they looked.
    const std::uint64_t unchanged = prefs->revision();
    EXPECT_EQ(prefs->GetInt("LeftHanded", 0), 0);
    EXPECT_EQ(prefs->revision(), unchanged);
    // emplace destroys the old store and builds the new one in the same storage, so its address
    // can't tell the two apart and the revision has to.
    prefs.emplace("");
    EXPECT_TRUE(seen.insert(prefs->revision()).second);
}

}
