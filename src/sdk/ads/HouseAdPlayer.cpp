/*
 * Plays a slideshow ad in real time, driven from the per-frame update in two phases: playing, then
 * fading out. Elapsed time sets the slide opacities and the countdown, and reaching the full
 * length grants the reward and offers the close button. Closing or skipping only starts the second
 * phase; later updates fade the ad, destroy its object and report the close.
 */
#include "sdk/ads/HouseAdPlayer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sdk::ads {

void RegisterAdsSdkComponents(engine::ComponentRegistry& registry) {
    registry.Register<HouseAdPlayer>("HouseAdPlayer");
}

void HouseAdPlayer::Describe(engine::TypeBuilder<HouseAdPlayer>& type) {
    type.Field("slides", &HouseAdPlayer::slides)
        .Field("group", &HouseAdPlayer::group)
        .Field("countdown", &HouseAdPlayer::countdown)
        .Field("closeButton", &HouseAdPlayer::closeButton)
        .Field("skipButton", &HouseAdPlayer::skipButton)
        .Field("slideSeconds", &HouseAdPlayer::slideSeconds)
        .Field("crossFadeSeconds", &HouseAdPlayer::crossFadeSeconds)
        .Field("fadeSeconds", &HouseAdPlayer::fadeSeconds)
        .Method("Close", &HouseAdPlayer::Close)
        .Method("Skip", &HouseAdPlayer::Skip);
}

void HouseAdPlayer::Start() {
    if (closeButton) {
        closeButton->SetActive(false);
    }
    ShowSlides();
}

void HouseAdPlayer::Update() {
    const float dt = engine().time().unscaledDeltaTime();
    // Closing takes over the whole update, so an ad skipped early stops counting and can no longer
    // reach its reward.
    if (m_closing) {
        m_closingElapsed += dt;
        if (group) {
            group->alpha = std::clamp(1.0f - m_closingElapsed / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
        }
        if (m_closingElapsed >= fadeSeconds && !m_closed) {
            m_closed = true;
            // The callback moves to a local first, so calling it after Destroy needs nothing from
            // this component.
            auto closed = std::move(onClosed);
            onClosed = nullptr;
            engine().Destroy(gameObject());
            if (closed) {
                closed();
            }
        }
        return;
    }
    m_elapsed += dt;
    if (group) {
        group->alpha = std::clamp(m_elapsed / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
    }
    ShowSlides();
    const float left = length() - m_elapsed;
    if (left > 0.0f) {
        if (countdown) {
            // Rounded up, so 2.8 seconds left reads 3 and the text does not reach 0 before the
            // reward.
            countdown->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
        }
        return;
    }
    if (!m_played) {
        // Set before the callback runs, so the reward is granted once although later updates still
        // come here.
        m_played = true;
        if (countdown) {
            countdown->SetText("Reward earned");
        }
        if (skipButton) {
            skipButton->SetActive(false);
        }
        if (closeButton) {
            closeButton->SetActive(true);
        }
        if (onEarned) {
            onEarned();
        }
    }
}

void HouseAdPlayer::ShowSlides() {
    for (std::size_t i = 0; i < slides.size(); ++i) {
        engine::ui::CanvasGroup* slide = slides[i];
        if (!slide) {
            continue;
        }
        // Each slide fades in over the one before it; the first is there from the start.
        const float since = m_elapsed - slideSeconds * static_cast<float>(i);
        // With slides of 3 s and a 0.4 s cross-fade, the second slide at 3.2 s is at 0.2 / 0.4 =
        // 0.5; before its turn the value is negative and clamps to 0.
        const float in = i == 0 ? 1.0f : std::clamp(since / std::max(crossFadeSeconds, 1e-3f), 0.0f, 1.0f);
        slide->alpha = in;
    }
}

void HouseAdPlayer::Close() {
    if (m_played) {
        BeginClose();
    }
}

void HouseAdPlayer::Skip() {
    BeginClose();
}

void HouseAdPlayer::BeginClose() {
    // A second press must not restart the fade.
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_closingElapsed = 0.0f;
    if (closeButton) {
        closeButton->SetActive(false);
    }
    if (skipButton) {
        skipButton->SetActive(false);
    }
}

}
