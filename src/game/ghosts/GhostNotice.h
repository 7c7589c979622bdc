#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// A line at the top of the screen saying what became of a ghost file the player handed over; touches
/// pass through it, and it goes after a few seconds of real time (or with the scene it was shown over).
class GhostNotice {
public:
    explicit GhostNotice(engine::Engine& engine) : m_engine(engine) {}

    /// Shows `text`, replacing a notice still on screen.
    void Show(const std::string& text);
    /// Once a frame: takes the notice away when its time is up.
    void Tick(float unscaledDeltaTime);
    /// The text on screen; empty when none is shown.
    std::string shown() const;

private:
    engine::Engine& m_engine;
    engine::Ref<engine::GameObject> m_notice;
    float m_shownFor = 0.0f;
};

} // namespace game
