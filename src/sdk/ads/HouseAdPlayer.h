#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <vector>

namespace engine::ui {
class CanvasGroup;
class Text;
}

namespace sdk::ads {

/// The desktop house ad on screen: a full-screen slideshow about the game that fades in, counts down to
/// the reward, then offers a close button. Skipping before the end closes it unrewarded. Runs in real time,
/// as the game under it is frozen.
class HouseAdPlayer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HouseAdPlayer>& type);

    /// The pictures shown one after the other, each for `slideSeconds`; the last stays.
    std::vector<engine::Ref<engine::ui::CanvasGroup>> slides;
    /// The whole ad's fade.
    engine::Ref<engine::ui::CanvasGroup> group;
    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> skipButton;
    /// Seconds of real time.
    float slideSeconds = 3.0f;
    float crossFadeSeconds = 0.4f;
    float fadeSeconds = 0.35f;

    /// Called once the ad has played to the end, then once when it has faded out after closing.
    std::function<void()> onEarned;
    std::function<void()> onClosed;

    /// Seconds of real time the ad plays before its reward is earned.
    float length() const { return slideSeconds * static_cast<float>(slides.size() > 0 ? slides.size() : 1); }
    bool played() const { return m_played; }
    bool closing() const { return m_closing; }

    /// The close button, offered once the ad has played.
    void Close();
    /// The skip button: closes before the end, so nothing is earned.
    void Skip();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowSlides();
    void BeginClose();

    /// Seconds of real time since the ad appeared.
    float m_elapsed = 0.0f;
    /// Seconds of real time since closing began.
    float m_closingElapsed = 0.0f;
    bool m_played = false;
    bool m_closing = false;
    bool m_closed = false;
};

/// Registers the house ad's component type by the name its prefab uses.
void RegisterAdsSdkComponents(engine::ComponentRegistry& registry);

}
