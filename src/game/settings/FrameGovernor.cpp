/*
 * Turns a run of slow frame-rate measurements into one step down in graphics quality. Start
 * applies the stored quality level, then listens to the FramerateCounter on the same object; after
 * each measured interval OnFramerateUpdated counts down or refills secondsBeforeDecreasingQuality,
 * and once the count falls below zero DecreaseQuality hands the step to qualityChanger. The
 * changer calls back into the drop-down and toggle setters here, so the settings menu follows.
 */
#include "game/settings/FrameGovernor.h"

#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"

namespace game {

void FrameGovernor::Describe(engine::TypeBuilder<FrameGovernor>& type) {
    type.Field("onQualityChange", &FrameGovernor::onQualityChange)
        .Field("secondsBeforeDecreasingQuality", &FrameGovernor::secondsBeforeDecreasingQuality)
        .Field("PostProcess", &FrameGovernor::PostProcess)
        .Field("qualityLevel", &FrameGovernor::qualityLevel)
        .Field("ResolutionLevel", &FrameGovernor::ResolutionLevel)
        .Method("SetProperStartQuality", &FrameGovernor::SetProperStartQuality)
        .Method("DecreaseQuality", &FrameGovernor::DecreaseQuality)
        .Method("ResetQualityDowngradeTimer", &FrameGovernor::ResetQualityDowngradeTimer);
}

void FrameGovernor::Awake() {
    // A second governor goes; the first one found stays in charge (if every copy removed itself, a scene
    // holding two would be left with none).
    const std::vector<FrameGovernor*> all = engine().FindObjectsOfType<FrameGovernor>();
    if (all.size() > 1 && all.front() != this) {
        engine().Destroy(gameObject());
    }
}

void FrameGovernor::OnInstantiate() {
    if (!GetComponent<FramerateCounter>()) {
        gameObject().AddComponent<FramerateCounter>();
    }
}

void FrameGovernor::Start() {
    framerateCounter = GetComponent<FramerateCounter>();
    SetProperStartQuality();
    if (framerateCounter) {
        framerateCounter->ResetTimeLeft();
        // The counter's event keeps this listener, so the weak handle lets a call that arrives
        // after the governor is gone do nothing instead of using a dead pointer.
        std::weak_ptr<void> alive = lifetime();
        framerateCounter->onFramerateCalculated.AddListener([this, alive] {
            if (!alive.expired()) {
                OnFramerateUpdated();
            }
        });
    } else {
        engine::Log::Info("FrameGovernor on '" + gameObject().Path() +
                          "' has no FramerateCounter beside it; the frame rate is not watched");
    }
    ResetQualityDowngradeTimer();
}

void FrameGovernor::SetProperStartQuality() {
    qualityChanger.SetQuality(engine().preferences().GetInt(prefs::kQualityLevel, 7));
}

void FrameGovernor::OnFramerateUpdated() {
    // The listener stays registered when the governor is switched off, so this check is what stops
    // it.
    if (!enabled()) {
        return;
    }
    if (IsFramerateTooLow()) {
        --secondsBeforeDecreasingQuality;
    } else {
        ResetQualityDowngradeTimer();
    }
    // With the default of 5, five slow measurements bring the count to 0 and the sixth to -1,
    // which triggers the step; one acceptable measurement in between refills it to 5.
    if (secondsBeforeDecreasingQuality < 0) {
        DecreaseQuality();
    }
}

bool FrameGovernor::IsFramerateTooLow() const {
    // A rate that is not a number (a frozen frame in the interval) compares false: never too low.
    return framerateCounter && framerateCounter->currentFrameRate < settings.minAcceptableFramerate;
}

void FrameGovernor::DecreaseQuality() {
    qualityChanger.DecreaseQuality();
    // Refilled so that the next step needs a whole new run of slow measurements.
    ResetQualityDowngradeTimer();
}

void FrameGovernor::SetQualityDropdown(int level) {
    if (qualityLevel) {
        qualityLevel->SetValue(level);
    }
}

void FrameGovernor::SetResolutionDropdown(int step) {
    if (ResolutionLevel) {
        ResolutionLevel->SetValue(step);
    }
}

void FrameGovernor::SwitchPostProcessToggleOff() {
    if (PostProcess) {
        PostProcess->SetIsOn(false);
    }
}

}
