/*
 * Lets the player change how the bike is controlled and keeps each choice in the preferences. An
 * accepted setting is written to its preference, then Show reads the options back and redraws the
 * widgets, so the panel displays what was stored rather than what was asked for. Rebinding runs
 * over several frames: Listen marks a slot in m_listening, Update hands that slot to TakePress
 * every frame, and TakePress ends the wait with a cancel, a clear or a bind. Changed bindings pass
 * through Store, which also redraws.
 */
#include "game/riding/controls/ControlsPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/riding/controls/KeyNames.h"
#include "game/state/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The device's acceleration along x can be no more than this on a sensor that works, g.
constexpr float kMaxLevel = 1.5f;
// Equals the number of rows in the gamepad table of KeyNames.cpp; a button past that table would
// have no name to store it under.
constexpr int kPadButtons = 15;

// Integer division drops the column: with three slots per action, slot 7 gives 7 / 3 = 2,
// LeanBack. The cast checks nothing, so callers keep the slot within 0 to 14.
RideAction ActionOf(int slot) {
    return static_cast<RideAction>(slot / ControlsPanel::kSlotsPerAction);
}

// The gamepad column comes after the key columns, so it is the remainder 2: slot 5 is the gamepad
// slot of Brake, while slots 3 and 4 are its keys.
bool IsPadSlot(int slot) {
    return slot % ControlsPanel::kSlotsPerAction == ActionBinding::kKeySlots;
}

std::string Title(RideAction action) {
    return std::string(RideActionTitle(action));
}

}

void ControlsPanel::Describe(engine::TypeBuilder<ControlsPanel>& type) {
    using P = ControlsPanel;
    type.Field("leftHanded", &P::leftHanded)
        .Field("sizeButtons", &P::sizeButtons)
        .Field("tilt", &P::tilt)
        .Field("sensitivity", &P::sensitivity)
        .Field("sensitivityLabel", &P::sensitivityLabel)
        .Field("slots", &P::slots)
        .Field("status", &P::status)
        .Field("chosenColor", &P::chosenColor)
        .Field("otherColor", &P::otherColor)
        .Method("SetLeftHanded", &P::SetLeftHanded)
        .Method("SetButtonSize", &P::SetButtonSize)
        .Method("SetTiltControl", &P::SetTiltControl)
        .Method("SetTiltSensitivity", &P::SetTiltSensitivity)
        .Method("Calibrate", &P::Calibrate)
        .Method("Listen", &P::Listen)
        .Method("ResetKeys", &P::ResetKeys)
        .Method("Close", &P::Close);
}

void ControlsPanel::Show() {
    const ControlOptions& o = m_options.Read(engine().preferences());
    if (leftHanded) {
        // Set without notifying, so that showing a stored value is not taken for a change by the
        // player and written back.
        leftHanded->SetIsOnWithoutNotify(o.leftHanded);
    }
    for (std::size_t i = 0; i < sizeButtons.size(); ++i) {
        if (engine::ui::Image* image = sizeButtons[i]) {
            image->color = static_cast<int>(i) == static_cast<int>(o.buttonSize) ? chosenColor : otherColor;
        }
    }
    if (tilt) {
        tilt->SetIsOnWithoutNotify(o.tiltControl);
    }
    if (sensitivity) {
        sensitivity->SetValueWithoutNotify(o.tiltSensitivity);
    }
    if (sensitivityLabel) {
        char text[16];
        // The multiplication sign takes two bytes in UTF-8, so "1.5×" needs six bytes with its
        // terminator; snprintf cuts off anything beyond the buffer.
        std::snprintf(text, sizeof text, "%.1f\u00d7", static_cast<double>(o.tiltSensitivity));
        sensitivityLabel->SetText(text);
    }
    ShowSlots();
}

void ControlsPanel::ShowSlots() {
    const KeyBindings& bindings = m_options.Read(engine().preferences()).bindings;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (engine::ui::Text* label = slots[i]) {
            // An empty m_listening compares unequal to every index, so with no wait in progress
            // each label shows its binding.
            label->SetText(m_listening == static_cast<int>(i) ? "\u2026" : SlotText(bindings, static_cast<int>(i)));
        }
    }
}

std::string ControlsPanel::SlotText(const KeyBindings& bindings, int slot) const {
    // There may be more labels than slots; a label past the last action stays blank instead of
    // indexing outside the bindings.
    if (slot < 0 || slot >= kRideActionCount * kSlotsPerAction) {
        return "";
    }
    const ActionBinding& binding = bindings.Of(ActionOf(slot));
    if (IsPadSlot(slot)) {
        return binding.pad ? PadButtonLabel(*binding.pad) : "\u2014";
    }
    const auto& key = binding.keys[static_cast<std::size_t>(slot % kSlotsPerAction)];
    return key ? KeyLabel(*key) : "\u2014";
}

void ControlsPanel::SetLeftHanded(bool on) {
    engine().preferences().SetInt(prefs::kLeftHanded, on ? 1 : 0);
    Show();
}

void ControlsPanel::SetButtonSize(int size) {
    // A size outside the three choices is pulled to the nearest one, so 7 is stored as 2.
    engine().preferences().SetInt(prefs::kButtonSize, std::clamp(size, 0, 2));
    Show();
}

void ControlsPanel::SetTiltControl(bool on) {
    engine().preferences().SetInt(prefs::kTiltControl, on ? 1 : 0);
    Show();
}

void ControlsPanel::SetTiltSensitivity(float value) {
    // NaN would pass through the clamp, since its comparisons are all false, and end up in the
    // preferences.
    if (!std::isfinite(value)) {
        return;
    }
    // In tenths, as the label shows it.
    const float stored = std::round(std::clamp(value, ControlOptions::kMinSensitivity,
                                               ControlOptions::kMaxSensitivity) * 10.0f) / 10.0f;
    engine().preferences().SetFloat(prefs::kTiltSensitivity, stored);
    Show();
}

void ControlsPanel::Calibrate() {
    const float x = engine().input().acceleration().x;
    // The finite test is needed besides the limit, because NaN is not greater than anything. A
    // rejected reading leaves the earlier neutral value in place.
    if (!std::isfinite(x) || std::abs(x) > kMaxLevel) {
        Say("The tilt sensor gives no steady reading; try again");
        return;
    }
    engine().preferences().SetFloat(prefs::kTiltNeutral, x);
    Say("Level set: held like this, the bike rides straight");
}

// Only starts the wait; the press itself is picked up by Update. Called during another wait, it
// moves the wait to the new slot, and ShowSlots gives the earlier slot its label back. A slot out
// of range changes nothing.
void ControlsPanel::Listen(int slot) {
    if (slot < 0 || slot >= kRideActionCount * kSlotsPerAction) {
        return;
    }
    m_listening = slot;
    const std::string what = IsPadSlot(slot) ? "a gamepad button" : "a key";
    Say("Press " + what + " for " + Title(ActionOf(slot)) + "  (Esc cancels, Backspace clears)");
    ShowSlots();
}

void ControlsPanel::Update() {
    if (m_listening) {
        TakePress(*m_listening);
    }
}

// Runs once per frame while a slot waits and returns without a change until something usable goes
// down. The slot is passed by value, so it stays valid after m_listening is reset.
void ControlsPanel::TakePress(int slot) {
    const engine::Input& input = engine().input();
    const RideAction action = ActionOf(slot);
    KeyBindings bindings = m_options.Read(engine().preferences()).bindings;
    // Escape and Backspace are tested before the slot's own kind of input, so they work from the
    // keyboard for a gamepad slot too.
    if (input.GetKeyDown(engine::Key::Escape)) {
        m_listening.reset();
        Say("");
        ShowSlots();
        return;
    }
    if (input.GetKeyDown(engine::Key::Backspace)) {
        if (IsPadSlot(slot)) {
            bindings.ClearPad(action);
        } else {
            bindings.ClearKey(action, slot % kSlotsPerAction);
        }
        // The wait ends before Store, because Store redraws the slots and would otherwise still
        // show this one as waiting.
        m_listening.reset();
        Store(bindings);
        Say(Title(action) + ": slot cleared");
        return;
    }
    std::optional<KeyBindings::Moved> moved;
    std::string bound;
    if (IsPadSlot(slot)) {
        int button = 0;
        // The lowest button number wins when several go down in one frame; reaching kPadButtons
        // means none did, and the wait goes on.
        while (button < kPadButtons && !input.GetGamepadButtonDown(button)) {
            ++button;
        }
        if (button == kPadButtons) {
            return;
        }
        moved = bindings.BindPad(action, button);
        bound = PadButtonLabel(button);
    } else {
        int key = 0;
        const int count = static_cast<int>(engine::Key::Count);
        // The scan follows the enum's order, so of two keys pressed in the same frame the one
        // declared first is bound.
        while (key < count && !(input.GetKeyDown(static_cast<engine::Key>(key)) &&
                                !IsReservedKey(static_cast<engine::Key>(key)))) {
            ++key;
        }
        if (key == count) {
            return;
        }
        moved = bindings.BindKey(action, slot % kSlotsPerAction, static_cast<engine::Key>(key));
        bound = KeyLabel(static_cast<engine::Key>(key));
    }
    m_listening.reset();
    Store(bindings);
    // A key that only changed places between the two slots of one action took nothing from another
    // action, so it gets the plain message below.
    if (moved && moved->action != action) {
        // With the default keys, W put in Jump's first slot hands Space to Accelerate, and the
        // message says THROTTLE gets SPACE. Put in Jump's empty second slot, W leaves nothing to
        // hand over, so THROTTLE has one key fewer.
        const std::string handed = moved->key ? KeyLabel(*moved->key) : moved->pad ? PadButtonLabel(*moved->pad) : "";
        Say(bound + " now " + Title(action) + "; taken from " + Title(moved->action) +
            (handed.empty() ? ", which has one key fewer" : ", which gets " + handed));
    } else {
        Say(bound + " now " + Title(action));
    }
}

void ControlsPanel::Store(const KeyBindings& bindings) {
    // The defaults are kept as the absence of the preference, the same state ResetKeys leaves. The
    // comparison goes slot by slot, so the default keys in swapped slots count as a change and are
    // stored.
    if (bindings == KeyBindings::Defaults()) {
        engine().preferences().DeleteKey(prefs::kKeyBindings);
    } else {
        engine().preferences().SetString(prefs::kKeyBindings, bindings.ToJson());
    }
    Show();
}

void ControlsPanel::ResetKeys() {
    // A wait in progress is dropped first, so that Show draws the default key in that slot and the
    // next press binds nothing.
    m_listening.reset();
    engine().preferences().DeleteKey(prefs::kKeyBindings);
    Show();
    Say("Keys and buttons back to the defaults");
}

void ControlsPanel::Say(const std::string& text) {
    if (status) {
        status->SetText(text);
    }
}

// Destroys the whole object rather than hiding it. Nothing has to be saved here, since each change
// was stored when it was made.
void ControlsPanel::Close() {
    engine().Destroy(gameObject());
}

}
