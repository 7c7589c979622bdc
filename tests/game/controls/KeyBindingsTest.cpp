// The stored key bindings: what a damaged text falls back to, how a key moves between actions, and that
// what is written reads back the same.

#include "engine/core/Log.h"
#include "game/riding/controls/KeyBindings.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;
using game::KeyBindings;
using game::RideAction;

// Each text must leave accelerate and the four actions in the loop at their defaults. A bad entry
// takes its good neighbours with it: with the key "K" beside the pad name "Z9", K is dropped too.
TEST(KeyBindingsTest, DamagedTextsGiveTheDefaultsForWhatTheyDamageWithALogLine) {
    struct Case {
        const char* name;
        const char* text;
        /// Expected accelerate keys; every other action keeps its defaults.
        std::optional<Key> accelerate0;
        std::optional<Key> accelerate1;
        const char* logged;
    };
    // The last row names S only once. It clashes because an action the text leaves out still holds
    // S by default, so duplicates have to be looked for after the defaults are filled in.
    const Case cases[] = {
        {"garbage", "{not json", Key::UpArrow, Key::W, "is not a JSON object"},
        {"a list", "[1, 2]", Key::UpArrow, Key::W, "is not a JSON object"},
        {"unknown key name", R"({"accelerate": {"keys": ["Hyperspace"]}})", Key::UpArrow, Key::W,
         "unknown key \"Hyperspace\""},
        {"key name not text", R"({"accelerate": {"keys": [7]}})", Key::UpArrow, Key::W, "unknown key 7"},
        {"three keys", R"({"accelerate": {"keys": ["K", "L", "M"]}})", Key::UpArrow, Key::W, "at most two"},
        {"unknown pad button", R"({"accelerate": {"keys": ["K"], "pad": ["Z9"]}})", Key::UpArrow, Key::W,
         "unknown gamepad button"},
        {"escape is the panel's", R"({"accelerate": {"keys": ["Escape"]}})", Key::UpArrow, Key::W, "unknown key"},
        {"one key on two actions", R"({"accelerate": {"keys": ["K"]}, "brake": {"keys": ["K"]}})", Key::UpArrow,
         Key::W, "two actions"},
        {"a default key taken again", R"({"accelerate": {"keys": ["S"]}})", Key::UpArrow, Key::W, "two actions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One capture for each row, made before the parse, so a warning from an earlier row cannot
        // satisfy a later one.
        engine::LogCapture log;
        const KeyBindings read = KeyBindings::Parse(c.text, "test");
        EXPECT_EQ(read.Of(RideAction::Accelerate).keys[0], c.accelerate0);
        EXPECT_EQ(read.Of(RideAction::Accelerate).keys[1], c.accelerate1);
        for (RideAction other : {RideAction::Brake, RideAction::LeanBack, RideAction::LeanForward, RideAction::Jump}) {
            EXPECT_EQ(read.Of(other), KeyBindings::Defaults().Of(other));
        }
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Warning)) << c.text;
    }
}

// Leaving an action out is not the same as giving it empty lists: brake is absent and keeps its
// defaults, while jump, with both lists empty, ends up bound to nothing. A single listed key fills
// slot 0 and empties slot 1, so the default W does not survive beside K.
TEST(KeyBindingsTest, AGoodTextKeepsWhatItSaysAndTheDefaultsOfWhatItLeavesOut) {
    engine::LogCapture log;
    const KeyBindings read = KeyBindings::Parse(
        R"({"accelerate": {"keys": ["K"], "pad": ["RB"]}, "jump": {"keys": [], "pad": []}})", "test");
    EXPECT_EQ(read.Of(RideAction::Accelerate).keys[0], Key::K);
    EXPECT_EQ(read.Of(RideAction::Accelerate).keys[1], std::nullopt);
    // The name RB is read into the button number that SetGamepadButton takes.
    EXPECT_EQ(read.Of(RideAction::Accelerate).pad, 10);
    EXPECT_EQ(read.Of(RideAction::Jump), game::ActionBinding{});
    EXPECT_EQ(read.Of(RideAction::Brake), KeyBindings::Defaults().Of(RideAction::Brake));
    EXPECT_TRUE(log.Lines().empty());
    // The written text has to spell out jump's empty lists; were they left out, reading it back
    // would give jump its defaults again.
    EXPECT_EQ(KeyBindings::Parse(read.ToJson(), "test"), read);
    EXPECT_EQ(KeyBindings::Parse(KeyBindings::Defaults().ToJson(), "test"), KeyBindings::Defaults());
}

// BindKey returns which other action lost the key and what it got in exchange, or nothing if no
// other action was touched. The steps share one object and build on each other: J must sit in
// jump's second slot before lean back can take it from there.
TEST(KeyBindingsTest, AKeyTakenFromAnotherActionLeavesItTheOldKeySoEveryKeyBelongsToOneAction) {
    KeyBindings b = KeyBindings::Defaults();
    // W throttles; bound to the brake's first slot, the throttle gets the brake's Down arrow in its place.
    auto moved = b.BindKey(RideAction::Brake, 0, Key::W);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->action, RideAction::Accelerate);
    EXPECT_EQ(moved->key, Key::DownArrow);
    EXPECT_EQ(b.Of(RideAction::Brake).keys[0], Key::W);
    EXPECT_EQ(b.Of(RideAction::Accelerate).keys[1], Key::DownArrow);
    // A free key just takes the slot; an empty slot handed over leaves the other action one key fewer.
    EXPECT_FALSE(b.BindKey(RideAction::Jump, 1, Key::J));
    EXPECT_EQ(b.Of(RideAction::Jump).keys[1], Key::J);
    // Emptied first, so that the exchange has no key to hand over: the result is still set, but
    // its key is null.
    b.ClearKey(RideAction::LeanBack, 1);
    moved = b.BindKey(RideAction::LeanBack, 1, Key::J);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->key, std::nullopt);
    EXPECT_EQ(b.Of(RideAction::Jump).keys[1], std::nullopt);
    // Within one action the two slots trade.
    b.BindKey(RideAction::LeanBack, 0, Key::J);
    // J was in slot 1 and the Left arrow in slot 0; binding J to slot 0 swaps them instead of
    // leaving J in both.
    EXPECT_EQ(b.Of(RideAction::LeanBack).keys[0], Key::J);
    EXPECT_EQ(b.Of(RideAction::LeanBack).keys[1], Key::LeftArrow);
    // The gamepad's buttons trade the same way; the panel's own keys bind nothing.
    moved = b.BindPad(RideAction::Jump, 2);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->action, RideAction::Accelerate);
    // Jump held button 0 and the throttle button 2, so after the trade the throttle has 0.
    EXPECT_EQ(b.Of(RideAction::Accelerate).pad, 0);
    // An empty result here means refused, not bound to a free slot, so the slot itself is checked
    // as well.
    EXPECT_FALSE(b.BindKey(RideAction::Jump, 0, Key::Escape));
    EXPECT_EQ(b.Of(RideAction::Jump).keys[0], Key::Space);
    EXPECT_EQ(KeyBindings::Parse(b.ToJson(), "test"), b);
}

TEST(KeyBindingsTest, HeldAndWentDownFollowTheBoundKeysAndButtonsAndTheStickStillSteers) {
    KeyBindings b = KeyBindings::Defaults();
    b.BindKey(RideAction::Accelerate, 0, Key::K);
    engine::Input input;
    input.SetKey(Key::UpArrow, true);
    EXPECT_FALSE(b.Held(input, RideAction::Accelerate));
    // The first action pulls the axis to -1 and the second to +1; the last argument picks the
    // stick axis. The Up arrow is down but no longer bound, so the axis rests at 0.
    EXPECT_EQ(b.Axis(input, RideAction::Brake, RideAction::Accelerate, 1), 0.0f);
    input.BeginFrame();
    input.SetKey(Key::K, true);
    EXPECT_TRUE(b.WentDown(input, RideAction::Accelerate));
    EXPECT_EQ(b.Axis(input, RideAction::Brake, RideAction::Accelerate, 1), 1.0f);
    // A new frame clears the press but not the held state: WentDown turns false while Held stays
    // true.
    input.BeginFrame();
    EXPECT_FALSE(b.WentDown(input, RideAction::Accelerate));
    EXPECT_TRUE(b.Held(input, RideAction::Accelerate));
    input.SetKey(Key::K, false);
    input.SetGamepadAxis(0, -0.9f);
    // The stick's -0.9 comes out as a full unit, just as the K key did above.
    EXPECT_EQ(b.Axis(input, RideAction::LeanBack, RideAction::LeanForward, 0), -1.0f);
    input.SetGamepadButton(0, true);
    EXPECT_TRUE(b.WentDown(input, RideAction::Jump)) << "the gamepad's A jumps";
}

}
