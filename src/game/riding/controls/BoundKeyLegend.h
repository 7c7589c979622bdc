#pragma once

#include "engine/core/Engine.h"
#include "game/riding/controls/ControlOptions.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace game {

/// The one-line legend of the keys and gamepad buttons that ride the bike, as the player has bound them.
class BoundKeyLegend : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BoundKeyLegend>& type);

    engine::Ref<engine::ui::Text> label;

    /// The legend's text for `bindings`.
    static std::string Legend(const KeyBindings& bindings);

protected:
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
    ControlOptionsReader m_options{"BoundKeyLegend"};
    // The legend as last made, and the reader's change count it was made at (-1: not yet).
    std::string m_legend;
    int m_legendAt = -1;
};

/// A label whose text names keys: each "{action}" of `text` ("{leanForward}") becomes the keys bound to it,
/// joined by " / ".
class BoundKeyText : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BoundKeyText>& type);

    engine::Ref<engine::ui::Text> label;
    std::string text;

    static std::string Fill(const std::string& text, const KeyBindings& bindings);

protected:
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
    ControlOptionsReader m_options{"BoundKeyText"};
    // The filled text as last made, from which text and at which change count of the reader (-1: not yet).
    std::string m_filled;
    std::string m_filledFrom;
    int m_filledAt = -1;
};

/// The labels of the keys bound to `action`, joined by `separator`; empty when none is.
std::string KeyLabels(const KeyBindings& bindings, RideAction action, const std::string& separator = " ");

}
