#pragma once

#include "engine/core/Engine.h"
#include "game/services/ExtraSpin.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
class Selectable;
class Text;
}

namespace game {

/// The prize wheel, on the object named "FortuneWheel": one free spin per opening, then one more for an
/// advertisement; the sector under the pointer when the wheel stops pays hearts (3 or less) or stars.
class OrvaneWheel : public engine::Component, public ExtraSpin {
public:
    /// The preference key of the star total written when the application is paused.
    static constexpr const char* COINS_COUNT = "COINS_COUNT";
    static constexpr int kTickVoices = 5;

    static void Describe(engine::TypeBuilder<OrvaneWheel>& type);
    /// The stored wheel, or the first in the loaded scenes when it is gone.
    static OrvaneWheel* Instance(engine::Engine& engine);

    engine::Ref<engine::GameObject> spinButton;
    engine::Ref<engine::GameObject> SpinAdButton;
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Text> heartText;
    /// The prize under the pointer during a spin.
    engine::Ref<engine::ui::Text> selectedText;
    /// The icon of the prize under the pointer during a spin.
    engine::Ref<engine::ui::Image> IMG;
    /// Sprites (an Image's `sprite`) of the star and the heart.
    std::string CoinImg = "white";
    std::string HeartImg = "white";
    engine::Ref<engine::GameObject> wheelToRotate;
    engine::Ref<engine::GameObject> wheelPartsParent;
    engine::Ref<engine::GameObject> winParticles;
    engine::Ref<engine::GameObject> winParticlesHeart;
    engine::Ref<engine::ui::Selectable> NextButton;
    engine::Ref<engine::ui::Selectable> Home;
    engine::Ref<engine::ui::Selectable> Player1;
    engine::Ref<engine::ui::Selectable> Player2;
    engine::Ref<engine::ui::Selectable> Player3;
    engine::Ref<engine::GameObject> NextSprite;
    engine::Ref<engine::GameObject> InternetCheck;

    // State.
    bool IsFirstSpin = false;
    bool spinning = false;
    /// Degrees per sector.
    float anglePerReward = 0.0f;
    std::int32_t SelectedReward() const { return m_selectedReward; }
    void SetSelectedReward(std::int32_t sector);
    std::int32_t Coins() const { return m_coins; }
    std::int32_t Heart() const { return m_heart; }
    void SetCoins(std::int32_t value);
    void SetHeart(std::int32_t value);
    int rewardCount() const;
    /// The stop index of the last spin, 0-11.
    int lastStopIndex() const { return m_stopIndex; }

    void onClickSpinNow();
    void OnClickSpin() override;
    void StartSpin();
    void PlayHitClip();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Turn(float length, float endAngle);
    engine::Routine Celebrate();
    engine::Routine CountLabel(engine::ui::Text* label, std::int64_t start, std::int64_t target);
    void SetWheelAngle(float degrees);
    void LockButtons(bool locked);
    void GivePrize();
    /// Pays the prize of the stopped wheel into the record and saves, once.
    void PayPendingPrize();
    std::int32_t PrizeOf(std::int32_t sector) const;

    static inline engine::Ref<OrvaneWheel> s_instance;
    std::array<engine::Ref<engine::AudioSource>, kTickVoices> m_voices;
    std::vector<engine::Ref<engine::GameObject>> m_parts;
    engine::RoutineId m_turn;
    engine::RoutineId m_count;
    engine::RoutineId m_celebration;
    std::int32_t m_selectedReward = 0;
    std::int32_t m_coins = 0;
    std::int32_t m_heart = 0;
    /// The prize of a stopped wheel not yet paid into the record.
    std::optional<std::int32_t> m_pendingPrize;
    int m_stopIndex = 0;
};

}
