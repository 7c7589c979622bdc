/*
 * Lays out the rows of keycaps again when the bindings differ from those last shown. Each row
 * takes three passes: label, size or hide the caps; show or hide the separator; place what is
 * visible. The order matters, because the later passes read the active flags and widths that the
 * first one sets.
 */
#include "game/riding/controls/BoundKeyHints.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/riding/controls/KeyNames.h"

#include <algorithm>

namespace game {

namespace {

// Tries each action from 0 up to the count, so the enum's values must stay contiguous.
std::optional<RideAction> ActionNamed(const std::string& name) {
    for (int i = 0; i < kRideActionCount; ++i) {
        if (RideActionName(static_cast<RideAction>(i)) == name) {
            return static_cast<RideAction>(i);
        }
    }
    return std::nullopt;
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Skips UTF-8 continuation bytes, which have the form 10xxxxxx. A two-byte letter thus
        // counts once and does not widen its cap.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

/// Canvas units: a keycap holds two characters and grows by 30 a character past that; a gamepad face
/// holds one letter, and a wider pill holds a short name.
float CapWidth(const std::string& label, bool pad) {
    const std::size_t n = CodePoints(label);
    if (pad) {
        return n <= 1 ? 80.0f : 130.0f;
    }
    // Three characters give 130 and five give 190.
    return n <= 2 ? 80.0f : 40.0f + 30.0f * static_cast<float>(n);
}

}

void KeyCapSlot::Describe(engine::TypeBuilder<KeyCapSlot>& type) {
    type.Field("action", &KeyCapSlot::action).Field("slot", &KeyCapSlot::slot);
}

void BoundKeyHints::Describe(engine::TypeBuilder<BoundKeyHints>& type) {
    type.Field("hints", &BoundKeyHints::hints)
        .Field("padLetters", &BoundKeyHints::padLetters)
        .Field("padColors", &BoundKeyHints::padColors)
        .Field("padOtherColor", &BoundKeyHints::padOtherColor)
        .Field("gap", &BoundKeyHints::gap);
}

void BoundKeyHints::Show() {
    const KeyBindings& bindings = m_options.Read(engine().preferences()).bindings;
    // Runs every frame, so unchanged bindings end here. A change to the gap, colours or hint list
    // alone therefore causes no new layout.
    if (m_shown && *m_shown == bindings) {
        return;
    }
    m_shown = bindings;
    for (engine::GameObject* hint : hints) {
        if (hint) {
            LayOut(*hint, bindings);
        }
    }
}

void BoundKeyHints::LayOut(engine::GameObject& hint, const KeyBindings& bindings) {
    std::vector<engine::GameObject*> row;
    for (const auto& owned : hint.children()) {
        engine::GameObject* child = owned.get();
        // Added before the cap test, so that fixed faces without a KeyCapSlot also get their place
        // in the row.
        row.push_back(child);
        auto* cap = child->GetComponent<KeyCapSlot>();
        if (!cap) {
            continue;
        }
        const auto action = ActionNamed(cap->action);
        if (!action) {
            engine::Log::Warning("BoundKeyHints: '" + child->name() + "' names no action '" + cap->action + "'");
            child->SetActive(false);
            continue;
        }
        const ActionBinding& binding = bindings.Of(*action);
        // Slots below kKeySlots index the keys, and those from it upwards mean the gamepad button.
        // A negative slot matches neither, so its label stays empty and the cap is hidden.
        const bool pad = cap->slot >= ActionBinding::kKeySlots;
        std::string label;
        if (pad && binding.pad) {
            label = PadButtonLabel(*binding.pad);
        } else if (!pad && cap->slot >= 0 && binding.keys[static_cast<std::size_t>(cap->slot)]) {
            label = KeyLabel(*binding.keys[static_cast<std::size_t>(cap->slot)]);
        }
        // Sets the flag both ways, so a cap hidden earlier returns once its slot is bound again.
        child->SetActive(!label.empty());
        if (label.empty()) {
            continue;
        }
        if (auto* text = child->GetComponentInChildren<engine::ui::Text>(true)) {
            text->SetText(label);
        }
        if (auto* rect = child->GetComponent<engine::ui::RectTransform>()) {
            rect->sizeDelta.x = CapWidth(label, pad);
        }
        if (auto* face = pad ? child->GetComponent<engine::ui::Image>() : nullptr) {
            // The fallback colour goes in first and a matching letter overwrites it. The shorter
            // of the two lists limits the search, and the last match wins if a letter is repeated.
            face->color = padOtherColor;
            for (std::size_t i = 0; i < padLetters.size() && i < padColors.size(); ++i) {
                if (padLetters[i] == label) {
                    face->color = padColors[i];
                }
            }
        }
    }
    // The separator between the keys and the gamepad ("or") shows only with something on both sides.
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i]->name() == "Or") {
            auto shown = [](engine::GameObject* o) { return o->activeSelf(); };
            // Neither range includes the separator itself, so its own flag from the previous
            // layout has no say. With keys bound but no gamepad button, nothing after it is active
            // and it hides.
            const bool before = std::any_of(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(i), shown);
            const bool after = std::any_of(row.begin() + static_cast<std::ptrdiff_t>(i) + 1, row.end(), shown);
            row[i]->SetActive(before && after);
        }
    }
    float x = 0.0f;
    for (engine::GameObject* child : row) {
        auto* rect = child->GetComponent<engine::ui::RectTransform>();
        if (!rect || !child->activeSelf()) {
            continue;
        }
        // With a gap of 14, caps 80 and 130 wide go to 0 and 94. x ends at 238, and the row's
        // width becomes 224.
        rect->anchoredPosition.x = x;
        x += rect->sizeDelta.x + gap;
    }
    if (auto* rect = hint.GetComponent<engine::ui::RectTransform>()) {
        // Takes off the gap after the last cap; the floor of 0 covers a row with nothing visible.
        rect->sizeDelta.x = std::max(0.0f, x - gap);
    }
}

}
