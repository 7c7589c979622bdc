// Giving back the pages start-up touched in the libraries: only mappings that read back from their files
// are chosen, and a level, the crypto library and the code that ran before draw and work the same after.

#include "WindowedGame.h"

#include "app/StartupPages.h"
#include "engine/core/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/crypto/Pbkdf2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// One row of the table below: the smaps text of a single mapping, header line plus fields, and
// whether exactly that one mapping must come back.
struct MappingCase {
    const char* name;
    std::string smaps;
    bool chosen;
};

// Builds the lines that follow a mapping's header in /proc/self/smaps. Just four numbers vary; the
// 64 kB size agrees with the address range the tests use.
std::string Fields(int rssKiB, int privateDirtyKiB, int anonymousKiB, int swapKiB) {
    return "Size:               64 kB\nRss:                " + std::to_string(rssKiB) +
           " kB\nShared_Clean:        0 kB\nPrivate_Clean:       0 kB\nShared_Dirty:        0 kB\n"
           "Private_Dirty:       " + std::to_string(privateDirtyKiB) + " kB\nAnonymous:           " +
           std::to_string(anonymousKiB) + " kB\nSwap:                " + std::to_string(swapKiB) +
           " kB\nLocked:              0 kB\nVmFlags: rd ex mr mw me sd\n";
}

TEST(StartupPagesTest, OnlyMappingsThatReadBackFromTheirFilesAreChosen) {
    // The range spans 0x10000 bytes, which is 64 KiB. Its trailing space lets each row append the
    // permission letters directly.
    const std::string lib = "7f0000000000-7f0000010000 ";
    const std::string file = " 00000000 08:01 4242      /usr/lib/x86_64-linux-gnu/libexample.so.1\n";
    const std::string clean = Fields(48, 0, 0, 0);
    // Permissions alone don't decide. Relocated data has the same r--p header as read-only data,
    // but its 8 KiB of private dirty pages differ from the file, so reading the file again would
    // lose them. Swapped-out copies are refused for the same reason, though nothing about them
    // shows in the dirty count.
    const MappingCase cases[] = {
        {"code of a library", lib + "r-xp" + file + clean, true},
        {"read-only data of a library", lib + "r--p" + file + clean, true},
        {"relocated data made read-only after loading", lib + "r--p" + file + Fields(48, 8, 8, 0), false},
        {"writable data", lib + "rw-p" + file + clean, false},
        {"a shared mapping", lib + "r--s" + file + clean, false},
        {"swapped-out copies", lib + "r--p" + file + Fields(48, 0, 0, 4), false},
        {"nothing resident", lib + "r-xp" + file + Fields(0, 0, 0, 0), false},
        {"anonymous memory", lib + "r--p 00000000 00:00 0 \n" + clean, false},
        {"a heap", lib + "r--p 00000000 00:00 0          [heap]\n" + clean, false},
        {"a device", lib + "r--p 00000000 00:05 77       /dev/dri/card0\n" + clean, false},
        {"a deleted file", lib + "r--p 00000000 08:01 4242 /tmp/gone (deleted)\n" + clean, false},
        {"shared memory", lib + "r--p 00000000 00:01 9    /memfd:pulseaudio (deleted)\n" + clean, false},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream smaps(c.smaps);
        const std::vector<app::CleanFileMapping> picked = app::CleanFileMappings(smaps);
        ASSERT_EQ(picked.size(), c.chosen ? 1u : 0u);
        if (!picked.empty()) {
            EXPECT_EQ(picked[0].begin, 0x7f0000000000u);
            EXPECT_EQ(picked[0].end, 0x7f0000010000u);
            // The resident size comes from Rss and not from the length of the range: 48 kB gives
            // 49152 bytes, although 64 KiB are mapped.
            EXPECT_EQ(picked[0].residentBytes, 48u * 1024u);
        }
    }
    // Each mapping is judged on its own fields: a dirty one between two clean ones is left out.
    std::istringstream three(lib + "r-xp" + file + clean + "7f0000010000-7f0000020000 r--p" + file +
                             Fields(48, 12, 12, 0) + "7f0000020000-7f0000030000 r--p" + file + clean);
    // The three ranges touch, so the result also shows that neighbours aren't merged and that the
    // 12 kB of dirty pages don't carry over to the third mapping.
    const std::vector<app::CleanFileMapping> picked = app::CleanFileMappings(three);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].begin, 0x7f0000000000u);
    EXPECT_EQ(picked[1].begin, 0x7f0000020000u);
}

/// Bytes resident in this process's clean file mappings.
std::size_t CleanResidentBytes() {
    // The kernel writes this file anew for each reader, so opening it on every call gives the
    // present state.
    std::ifstream smaps("/proc/self/smaps");
    std::size_t total = 0;
    for (const app::CleanFileMapping& mapping : app::CleanFileMappings(smaps)) {
        total += mapping.residentBytes;
    }
    return total;
}

class StartupPagesGameTest : public testing_support::WindowedGame {
protected:
    StartupPagesGameTest() : WindowedGame(320, 180) {}

    // Uses EXPECT because ASSERT can't return from a function that has a result; a failed read
    // still fails the test.
    engine::Image Frame() {
        engine::Image frame;
        EXPECT_TRUE(renderer->ReadFrame(frame));
        return frame;
    }
};

TEST_F(StartupPagesGameTest, ALevelDrawsTheSameAndCryptoWorksAfterThePagesAreGivenBack) {
    // Forty ticks of 1/30 s play about 1.3 s of the level, so its code and data have been used
    // before their pages go.
    game->scenes().LoadScene(1);
    for (int i = 0; i < 40; ++i) {
        game->Tick(1.0 / 30.0);
    }
    // Held still, the level's frame repeats exactly.
    game->time().SetTimeScale(0.0f);
    game->Tick(1.0 / 30.0);
    const engine::Image before = Frame();
    game->Tick(1.0 / 30.0);
    // Must hold before going on: if a held level changed by itself, comparing frames across the
    // release would prove nothing.
    ASSERT_EQ(Frame().rgba, before.rgba) << "the held level still changes on screen";

    const std::size_t residentBefore = CleanResidentBytes();
    const std::size_t released = app::ReleaseStartupPages();
    EXPECT_GT(released, 0u);
    // Measured before the next tick, since running the game reads pages back in and raises the
    // count again.
    EXPECT_LT(CleanResidentBytes(), residentBefore);

    game->Tick(1.0 / 30.0);
    const engine::Image after = Frame();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.rgba, before.rgba);
    SaveShot("level_after_startup_pages");

    // PBKDF2-HMAC-SHA1 of "password" with salt "salt", one iteration: the first published test vector.
    const std::string salt = "salt";
    // Twenty bytes is the length of one SHA-1 digest, so a single block is derived.
    const auto key = engine::Pbkdf2HmacSha1(
        "password", std::span(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()), 1, 20);
    // Stops the test here on an empty result, which the comparison below would otherwise
    // dereference.
    ASSERT_TRUE(key.has_value());
    const std::uint8_t expected[20] = {0x0c, 0x60, 0xc8, 0x0f, 0x96, 0x1f, 0x0e, 0x71, 0xf3, 0xa9,
                                       0xb5, 0x24, 0xaf, 0x60, 0x12, 0x06, 0x2f, 0xe0, 0x37, 0xa6};
    EXPECT_EQ(*key, engine::Bytes(std::begin(expected), std::end(expected)));
}

}
