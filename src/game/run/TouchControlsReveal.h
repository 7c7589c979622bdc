#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace game {

/// The on-screen riding buttons cover the bottom corners, where the coming track is. On a desktop they stay
/// invisible (still pressable) until a finger touches the screen; keyboard and gamepad players see the small
/// key legend instead. On a touch device the buttons show from the start.
class TouchControlsReveal : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TouchControlsReveal>& type);

    /// A finger (not the mouse) has touched the screen since the game started; later scenes show the
    /// buttons at once.
    static inline bool touchSeen = false;

    std::vector<engine::Ref<engine::GameObject>> buttons;
    engine::Ref<engine::GameObject> keyLegend;

    /// Whether the buttons show now.
    bool ButtonsShown() const;
    /// Whether the riding buttons show in this game now, for those that frame the picture around them.
    static bool ButtonsShownIn(engine::Engine& engine);

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    void Apply();
};

}
