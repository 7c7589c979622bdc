/*
 * Turns key bindings into label text, either as a fixed legend or by filling the marks in a given
 * text; both get their key names from KeyLabels. The Show methods run every frame but build the
 * text again only when their inputs change, and write to the label only when its text differs.
 */
#include "game/riding/controls/BoundKeyLegend.h"

#include "engine/ui/Text.h"
#include "game/riding/controls/KeyNames.h"

namespace game {

std::string KeyLabels(const KeyBindings& bindings, RideAction action, const std::string& separator) {
    std::string text;
    for (const auto& key : bindings.Of(action).keys) {
        if (key) {
            // Empty slots add no separator, so an action with only its second key bound still
            // gives a single plain name.
            text += (text.empty() ? "" : separator) + KeyLabel(*key);
        }
    }
    return text;
}

void BoundKeyLegend::Describe(engine::TypeBuilder<BoundKeyLegend>& type) {
    type.Field("label", &BoundKeyLegend::label);
}

std::string BoundKeyLegend::Legend(const KeyBindings& bindings) {
    std::string text;
    auto part = [&](const std::string& keys, const char* what) {
        // An action without keys drops out of the line, description included.
        if (!keys.empty()) {
            text += (text.empty() ? "" : "    ") + keys + "  " + what;
        }
    };
    part(KeyLabels(bindings, RideAction::Accelerate), "throttle");
    part(KeyLabels(bindings, RideAction::Brake), "brake");
    const std::string back = KeyLabels(bindings, RideAction::LeanBack);
    const std::string forward = KeyLabels(bindings, RideAction::LeanForward);
    // The slash appears only when both directions have keys; otherwise joining the two yields
    // whichever is bound, or nothing.
    part(back.empty() || forward.empty() ? back + forward : back + " / " + forward, "lean");
    part(KeyLabels(bindings, RideAction::Jump), "jump");
    std::string pad;
    for (auto [action, what] : {std::pair{RideAction::Accelerate, "throttle"}, std::pair{RideAction::Brake, "brake"},
                                std::pair{RideAction::LeanBack, "lean back"},
                                std::pair{RideAction::LeanForward, "lean forward"}, std::pair{RideAction::Jump, "jump"}}) {
        if (const auto& button = bindings.Of(action).pad) {
            pad += (pad.empty() ? "" : ", ") + PadButtonLabel(*button) + " " + what;
        }
    }
    if (!pad.empty()) {
        text += "    pad: " + pad;
    }
    return text;
}

void BoundKeyLegend::Show() {
    if (!label) {
        return;
    }
    // Read must come before changes(), because it is Read that advances the count.
    const KeyBindings& bindings = m_options.Read(engine().preferences()).bindings;
    if (m_legendAt != m_options.changes()) {
        m_legend = Legend(bindings);
        m_legendAt = m_options.changes();
    }
    // Compares with the label's real text, so wording set from elsewhere is put back.
    if (label->GetText() != m_legend) {
        label->SetText(m_legend);
    }
}

}

namespace game {

void BoundKeyText::Describe(engine::TypeBuilder<BoundKeyText>& type) {
    type.Field("label", &BoundKeyText::label).Field("text", &BoundKeyText::text);
}

std::string BoundKeyText::Fill(const std::string& text, const KeyBindings& bindings) {
    std::string out = text;
    for (int i = 0; i < kRideActionCount; ++i) {
        const auto action = static_cast<RideAction>(i);
        // Only known action names form marks; other text in braces stays as written.
        const std::string mark = "{" + std::string(RideActionName(action)) + "}";
        const std::string keys = KeyLabels(bindings, action, " / ");
        // The search resumes after the inserted keys, so this loop never rescans its own
        // replacement. An unbound action simply removes its mark.
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + keys.size())) {
            out.replace(at, mark.size(), keys);
        }
    }
    return out;
}

void BoundKeyText::Show() {
    if (!label) {
        return;
    }
    const KeyBindings& bindings = m_options.Read(engine().preferences()).bindings;
    // The source text is compared too, since it can change while the bindings stay the same.
    if (m_filledAt != m_options.changes() || m_filledFrom != text) {
        m_filled = Fill(text, bindings);
        m_filledFrom = text;
        m_filledAt = m_options.changes();
    }
    if (label->GetText() != m_filled) {
        label->SetText(m_filled);
    }
}

}
