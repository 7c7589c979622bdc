/*
 * Runs the prize wheel from button press to saved reward. StartSpin picks a random stop, and Turn
 * rotates the wheel there frame by frame while SetWheelAngle follows the sector under the pointer.
 * Once the wheel rests, its prize becomes pending; CountLabel then animates the total on screen
 * while Celebrate shows particles and ends in GivePrize. The pending value ties these steps
 * together: PayPendingPrize takes it once, from GivePrize or from OnDisable, and only then do the
 * balance and the saved record change. Sector count, prizes and timing come from
 * OrvaneWheelConfig, without which no spin starts.
 */
#include "game/rewards/OrvaneWheel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/menus/PlayerUnlock.h"
#include "game/rewards/OrvaneWheelConfig.h"
#include "game/rewards/WheelPart.h"
#include "game/rewards/WheelRules.h"
#include "game/run/FindTagged.h"
#include "game/run/OptionalRefs.h"
#include "game/services/AdsManager.h"
#include "game/state/DataStore.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void SetInteractable(engine::ui::Selectable* control, bool interactable) {
    if (control) {
        control->SetInteractable(interactable);
    }
}

}

// The bound names are plain strings, so renaming a member in the class does not rename its key
// here.
void OrvaneWheel::Describe(engine::TypeBuilder<OrvaneWheel>& type) {
    type.Field("spinButton", &OrvaneWheel::spinButton)
        .Field("SpinAdButton", &OrvaneWheel::SpinAdButton)
        .Field("coinsText", &OrvaneWheel::coinsText)
        .Field("heartText", &OrvaneWheel::heartText)
        .Field("selectedText", &OrvaneWheel::selectedText)
        .Field("IMG", &OrvaneWheel::IMG)
        .Field("CoinImg", &OrvaneWheel::CoinImg)
        .Field("HeartImg", &OrvaneWheel::HeartImg)
        .Field("wheelToRotate", &OrvaneWheel::wheelToRotate)
        .Field("wheelPartsParent", &OrvaneWheel::wheelPartsParent)
        .Field("winParticles", &OrvaneWheel::winParticles)
        .Field("winParticlesHeart", &OrvaneWheel::winParticlesHeart)
        .Field("NextButton", &OrvaneWheel::NextButton)
        .Field("Home", &OrvaneWheel::Home)
        .Field("Player1", &OrvaneWheel::Player1)
        .Field("Player2", &OrvaneWheel::Player2)
        .Field("Player3", &OrvaneWheel::Player3)
        .Field("NextSprite", &OrvaneWheel::NextSprite)
        .Field("InternetCheck", &OrvaneWheel::InternetCheck)
        .Method("onClickSpinNow", &OrvaneWheel::onClickSpinNow)
        .Method("OnClickSpin", &OrvaneWheel::OnClickSpin)
        .Method("StartSpin", &OrvaneWheel::StartSpin);
}

OrvaneWheel* OrvaneWheel::Instance(engine::Engine& engine) {
    if (!s_instance) {
        s_instance = engine.FindObjectOfType<OrvaneWheel>(true);
    }
    return s_instance;
}

// The balances start from the saved record, and PayPendingPrize writes them back there. The sector
// angle must be computed before the parts are laid out, since their rotation uses it.
void OrvaneWheel::Awake() {
    s_instance = this;
    SetCoins(DataStore::saveData.TotalStars);
    SetHeart(DataStore::saveData.TotalHeart);
    SetObjectActive(spinButton, true);
    spinning = false;
    anglePerReward = static_cast<float>(wheel::AnglePerReward(rewardCount()));
    m_parts.clear();
    if (wheelPartsParent) {
        for (std::size_t i = 0; i < wheelPartsParent->childCount(); ++i) {
            engine::GameObject* child = wheelPartsParent->GetChild(i);
            if (child->GetComponent<WheelPart>()) {
                m_parts.emplace_back(child);
            }
        }
    }
    // Part i is turned back by i sectors: with eight prizes a sector is 45 degrees, so part 2 sits
    // at -90 and comes under the pointer when the wheel stands at 90. Parts beyond the prize count
    // keep their scene rotation. The index counts only children with a WheelPart, while WheelPart
    // counts all siblings, so such children must come first for the two to agree.
    for (std::size_t i = 0; i < m_parts.size() && static_cast<int>(i) < rewardCount(); ++i) {
        m_parts[i]->transform().SetLocalEulerAngles({0.0f, 0.0f, -static_cast<float>(i) * anglePerReward});
    }
    // Several sources let quick ticks overlap instead of cutting each other off.
    for (auto& voice : m_voices) {
        auto* source = gameObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        voice = source;
    }
}

int OrvaneWheel::rewardCount() const {
    OrvaneWheelConfig* config = OrvaneWheelConfig::Instance(engine());
    return config ? static_cast<int>(config->prizes.size()) : 0;
}

// A sector outside the list, or no config, yields 0, which adds nothing to a balance when paid.
std::int32_t OrvaneWheel::PrizeOf(std::int32_t sector) const {
    OrvaneWheelConfig* config = OrvaneWheelConfig::Instance(engine());
    if (!config || sector < 0 || sector >= static_cast<std::int32_t>(config->prizes.size())) {
        return 0;
    }
    return config->prizes[static_cast<std::size_t>(sector)];
}

void OrvaneWheel::SetCoins(std::int32_t value) {
    m_coins = value;
    SetLabel(coinsText, wheel::GetValueFormated(value));
}

void OrvaneWheel::SetHeart(std::int32_t value) {
    m_heart = value;
    SetLabel(heartText, wheel::GetValueFormated(value));
}

void OrvaneWheel::SetSelectedReward(std::int32_t sector) {
    // The inner max keeps the upper bound at 0 when there are no prizes, because std::clamp needs
    // a range that is not reversed.
    m_selectedReward = std::clamp(sector, 0, std::max(0, rewardCount() - 1));
    // The spinning flag decides whether the prize is shown or hidden, so callers must set it
    // before selecting a sector.
    if (spinning) {
        const std::int32_t prize = PrizeOf(m_selectedReward);
        if (IMG) {
            IMG->gameObject().SetActive(true);
            IMG->sprite = wheel::IsHeartPrize(prize) ? HeartImg : CoinImg;
        }
        SetLabel(selectedText, wheel::GetValueFormated(prize));
    } else {
        if (IMG) {
            IMG->gameObject().SetActive(false);
        }
        SetLabel(selectedText, "");
    }
}

void OrvaneWheel::onClickSpinNow() {
    // IsFirstSpin turns true when the first spin has been paid out, so false here means the free
    // spin is still available.
    if (!IsFirstSpin) {
        SetObjectActive(spinButton, false);
        StartSpin();
        return;
    }
    if (engine().application().internetReachability() == engine::NetworkReachability::NotReachable) {
        SetObjectActive(InternetCheck, true);
        return;
    }
    // Hidden before the request, so the button cannot be pressed again while an advertisement is
    // being arranged.
    SetObjectActive(SpinAdButton, false);
    if (engine::GameObject* ads = engine().Find("AdsManager")) {
        if (auto* manager = ads->GetComponent<AdsManager>()) {
            manager->RequestSpinRewardAd();
            // No ad was ready ("try again later"): the button stays for the next try.
            if (!AdsManager::IsSpinVideo) {
                SetObjectActive(SpinAdButton, true);
            }
        }
    }
}

void OrvaneWheel::OnClickSpin() {
    StartSpin();
}

// Both the free spin and OnClickSpin end up here. Calls during a spin are ignored, and the flag
// stays set until GivePrize, so the celebration also blocks a new spin.
void OrvaneWheel::StartSpin() {
    if (spinning) {
        return;
    }
    OrvaneWheelConfig* config = OrvaneWheelConfig::Instance(engine());
    if (!config) {
        engine::Log::Error("OrvaneWheel: no OrvaneWheelConfig in the scene; no spin");
        return;
    }
    m_stopIndex = engine().random().Range(0, wheel::kStopIndexCount);
    // With 45-degree sectors and 5 turns, stop 3 gives -(135 + 1800) = -1935, which rests on the
    // centre of sector 5. Stop 8 adds a whole 360 degrees and so lands where stop 0 does.
    const float endAngle =
        wheel::StopAngle(static_cast<int>(anglePerReward), m_stopIndex, config->speedMultiplier);
    StopCoroutine(m_turn);
    m_turn = StartCoroutine(Turn(static_cast<float>(config->duration), endAngle));
    LockButtons(true);
}

void OrvaneWheel::LockButtons(bool locked) {
    for (engine::ui::Selectable* control : {NextButton.get(), Home.get(), Player1.get(), Player2.get(), Player3.get()}) {
        SetInteractable(control, !locked);
    }
    SetObjectActive(NextSprite, !locked);
}

void OrvaneWheel::SetWheelAngle(float degrees) {
    if (wheelToRotate) {
        wheelToRotate->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
    // The pointer over the wheel's plane: entering another sector's arc selects it and ticks on the rim dot
    // between the two.
    const int sector = wheel::SectorUnderPointer(degrees, static_cast<int>(anglePerReward), rewardCount());
    // Comparing with the last selection gives one tick per change of sector, however many frames
    // the wheel spends inside it. A frame that skips over several sectors still ticks once.
    if (sector != m_selectedReward) {
        PlayHitClip();
        SetSelectedReward(sector);
    }
}

engine::Routine OrvaneWheel::Turn(float length, float endAngle) {
    spinning = true;
    float start = wheelToRotate ? wheelToRotate->transform().localEulerAngles().z : 0.0f;
    // Brings the start into 0 up to 360, so the distance turned depends on the chosen stop and not
    // on angles left from earlier spins.
    start = std::fmod(start, 360.0f);
    if (start < 0.0f) {
        start += 360.0f;
    }
    OrvaneWheelConfig* config = OrvaneWheelConfig::Instance(engine());
    // Selecting the starting sector first keeps the first frame from ticking merely because the
    // stored selection was still 0.
    SetSelectedReward(wheel::SectorUnderPointer(start, static_cast<int>(anglePerReward), rewardCount()));
    float elapsed = 0.0f;
    // The fraction of time passes through the curve. From 90 to -1935, half the time at a curve
    // value of 0.78 gives 90 - 2025 * 0.78 = -1489.5. A length of 0 skips the loop, so there is no
    // division by zero.
    while (elapsed < length) {
        const float p = config ? config->Evaluate(elapsed / length) : elapsed / length;
        SetWheelAngle(start + (endAngle - start) * p);
        elapsed += engine().time().deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends without drawing the last fraction, so the exact stop is set here. It must
    // precede PrizeOf, which reads the sector this call selects.
    SetWheelAngle(endAngle);
    const std::int32_t prize = PrizeOf(m_selectedReward);
    // Set before Celebrate starts, since that routine picks its particles from the pending prize.
    m_pendingPrize = prize;
    m_celebration = StartCoroutine(Celebrate());
    if (wheel::IsHeartPrize(prize)) {
        // Widened to 64 bits before adding, so the target cannot overflow. Only the label moves
        // here; the balance itself waits for PayPendingPrize.
        m_count = StartCoroutine(CountLabel(heartText, m_heart, static_cast<std::int64_t>(m_heart) + prize));
    } else {
        m_count = StartCoroutine(CountLabel(coinsText, m_coins, static_cast<std::int64_t>(m_coins) + prize));
    }
}

engine::Routine OrvaneWheel::CountLabel(engine::ui::Text* label, std::int64_t start, std::int64_t target) {
    engine::Ref<engine::ui::Text> text = label;
    SetLabel(text, std::to_string(start));
    float elapsed = 0.0f;
    co_await engine::NextFrame{};
    while (true) {
        elapsed += engine().time().deltaTime();
        if (elapsed >= wheel::kLabelCountSeconds) {
            SetLabel(text, wheel::GetValueFormated(target));
            co_return;
        }
        SetLabel(text, wheel::GetValueFormated(wheel::LabelCountValue(start, target, elapsed)));
        co_await engine::NextFrame{};
    }
}

engine::Routine OrvaneWheel::Celebrate() {
    const bool heart = m_pendingPrize && wheel::IsHeartPrize(*m_pendingPrize);
    // The chosen effect is held across the wait, so the same object is switched on and off.
    engine::Ref<engine::GameObject> effect = heart ? winParticlesHeart : winParticles;
    SetObjectActive(effect, true);
    co_await engine::WaitForSeconds(wheel::kCelebrationSeconds);
    SetObjectActive(effect, false);
    GivePrize();
}

void OrvaneWheel::GivePrize() {
    LockButtons(false);
    StopCoroutine(m_turn);
    // Stopped before paying, or a late counting frame could overwrite the final total written by
    // SetCoins or SetHeart.
    StopCoroutine(m_count);
    spinning = false;
    if (!IsFirstSpin) {
        SetObjectActive(SpinAdButton, true);
    }
    IsFirstSpin = true;
    PayPendingPrize();
    // Comes after the flag is cleared, so that selecting sector 0 hides the prize icon and text.
    SetSelectedReward(0);
}

void OrvaneWheel::PayPendingPrize() {
    if (!m_pendingPrize) {
        return;
    }
    const std::int32_t prize = *m_pendingPrize;
    // Cleared before anything is paid, so a second call from OnDisable finds nothing to pay.
    m_pendingPrize.reset();
    if (wheel::IsHeartPrize(prize)) {
        SetHeart(m_heart + prize);
        DataStore::saveData.TotalHeart = m_heart;
        DataStore::Save();
        return;
    }
    SetCoins(m_coins + prize);
    DataStore::saveData.TotalStars = m_coins;
    DataStore::Save();
    // Unlocks are checked again only for star prizes, after the new total is in the record; the
    // heart branch has already returned.
    if (auto* unlock = FindTagged<PlayerUnlock>(engine(), "Canvas")) {
        unlock->ReCheck();
    }
}

void OrvaneWheel::OnDisable() {
    // Leaving the screen during the celebration ends its routine: the stopped wheel's prize is paid now.
    PayPendingPrize();
}

void OrvaneWheel::PlayHitClip() {
    OrvaneWheelConfig* config = OrvaneWheelConfig::Instance(engine());
    // Takes the first idle voice. When all of them are playing, the tick is dropped.
    for (auto& voice : m_voices) {
        if (voice && !voice->isPlaying()) {
            if (config) {
                voice->SetClip(config->tingSound);
            }
            voice->Play();
            return;
        }
    }
}

void OrvaneWheel::OnApplicationPause(bool paused) {
    if (paused) {
        // A prize still pending is not part of this number, because m_coins grows only when it is
        // paid.
        engine().preferences().SetInt(COINS_COUNT, m_coins);
        engine().preferences().Flush();
    }
}

}
