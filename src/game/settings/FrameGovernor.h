#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/settings/FrameGovernorSettings.h"
#include "game/settings/FramerateCounter.h"
#include "game/settings/QualityChanger.h"
#include "game/settings/Singleton.h"

namespace game {

/// Watches the frame rate and steps the resolution, then the quality level, down when the game runs too
/// slowly for too long. It applies the stored quality level when it starts, keeps the settings menu's
/// quality and resolution drop-downs in step, and switches post-processing off at the lower levels.
class FrameGovernor : public Singleton<FrameGovernor> {
public:
    static constexpr char kSingletonName[] = "FrameGovernor";

    engine::Event onQualityChange;
    FrameGovernorSettings settings;
    /// The counter on the same object, found when the governor starts.
    engine::Ref<FramerateCounter> framerateCounter;
    /// Slow measurements still allowed before a step down.
    int secondsBeforeDecreasingQuality = 5;
    QualityChanger qualityChanger{*this};
    /// The settings menu's post-processing toggle and quality and resolution drop-downs.
    engine::Ref<engine::ui::Toggle> PostProcess;
    engine::Ref<engine::ui::Dropdown> qualityLevel;
    engine::Ref<engine::ui::Dropdown> ResolutionLevel;

    static void Describe(engine::TypeBuilder<FrameGovernor>& type);

    void SetProperStartQuality();
    void OnFramerateUpdated();
    bool IsFramerateTooLow() const;
    void DecreaseQuality();
    void ResetQualityDowngradeTimer() { secondsBeforeDecreasingQuality = settings.timeBeforeQualityDowngrade; }

    /// Shows a level on the menu's quality drop-down, as if picked there.
    void SetQualityDropdown(int level);
    void SetResolutionDropdown(int step);
    void SwitchPostProcessToggleOff();

    /// A governor made on the fly gets a counter beside it, so that it watches the frame rate too.
    void OnInstantiate() override;

protected:
    void Awake() override;
    void Start() override;
};

}
