#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"
#include "game/riding/controls/ControlOptions.h"

#include <optional>
#include <vector>

namespace engine::ui {
class Image;
class Slider;
class Text;
class Toggle;
}

namespace game {

/// The controls panel, opened from the settings panel: the left-handed layout, the riding buttons' size,
/// tilt steering with its sensitivity and calibration, and the keys and gamepad buttons of each action.
/// Every change is stored at once; the riding scenes pick it up at their next frame.
class ControlsPanel : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ControlsPanel>& type);

    /// Key slots per action, then one gamepad slot: slot = action × kSlotsPerAction + column.
    static constexpr int kSlotsPerAction = ActionBinding::kKeySlots + 1;

    engine::Ref<engine::ui::Toggle> leftHanded;
    /// Small, medium and large, in that order; the chosen one takes `chosenColor`.
    std::vector<engine::Ref<engine::ui::Image>> sizeButtons;
    engine::Ref<engine::ui::Toggle> tilt;
    engine::Ref<engine::ui::Slider> sensitivity;
    engine::Ref<engine::ui::Text> sensitivityLabel;
    /// One label per slot, in slot order, showing the bound key or button.
    std::vector<engine::Ref<engine::ui::Text>> slots;
    /// What the panel waits for or has just done.
    engine::Ref<engine::ui::Text> status;
    engine::Color chosenColor{1.0f, 0.58f, 0.1f, 1.0f};
    engine::Color otherColor{0.22f, 0.26f, 0.35f, 1.0f};

    void SetLeftHanded(bool on);
    void SetButtonSize(int size);
    void SetTiltControl(bool on);
    void SetTiltSensitivity(float value);
    /// The device's attitude now becomes level.
    void Calibrate();
    /// Waits for the next key (a key slot) or gamepad button (the gamepad slot) to bind there.
    void Listen(int slot);
    void ResetKeys();
    void Close();

    /// The slot waiting for a key or button, if any.
    std::optional<int> listening() const { return m_listening; }

protected:
    /// Opened again after being hidden, it shows what is stored now.
    void OnEnable() override { Show(); }
    void Update() override;

private:
    void Show();
    void ShowSlots();
    void Store(const KeyBindings& bindings);
    void Say(const std::string& text);
    std::string SlotText(const KeyBindings& bindings, int slot) const;
    /// The key or button that went down this frame, told apart by which the slot takes.
    void TakePress(int slot);

    ControlOptionsReader m_options{"ControlsPanel"};
    std::optional<int> m_listening;
};

}
