/*
 * Lowers the render load in small steps and keeps the stored preference, the menu and the renderer
 * on the same level. AddToQuality moves through the resolution cycle and passes a target level to
 * SetQuality, which applies it, stores the level then in force and updates the menu through the
 * governor.
 */
#include "game/settings/QualityChanger.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/settings/FrameGovernor.h"
#include "game/settings/RenderingChoices.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr int kLowestWithPostProcessing = 5;

}

void QualityChanger::RefreshName() {
    engine::Engine& engine = m_governor.engine();
    const engine::Renderer* renderer = RendererOf(engine);
    currentQuality = std::to_string(currQuality) + " (" + (renderer ? renderer->quality().name(currQuality) : std::string()) + ")";
}

void QualityChanger::SetResolution(float fraction, int dropdownIndex) {
    engine::Engine& engine = m_governor.engine();
    const engine::Preferences& prefs = engine.preferences();
    SetFullScreenResolution(engine,
                            ScaledResolution(fraction, prefs.GetInt(prefs::kOriginalX, 0), prefs.GetInt(prefs::kOriginalY, 0)));
    m_governor.SetResolutionDropdown(dropdownIndex);
}

void QualityChanger::AddToQuality(int delta) {
    engine::Engine& engine = m_governor.engine();
    // A level that differs from the last one set here was changed elsewhere; the governor is then
    // switched off and that choice left alone. Before the first SetQuality, currQuality is -1 and
    // there is nothing to compare.
    if (m_governor.settings.disableAfterManualQualityChange && currQuality >= 0 &&
        CurrentQualityLevel(engine) != currQuality) {
        m_governor.SetEnabled(false);
        return;
    }
    int target = 0;
    if (currQuality >= 1) {
        // From position 3 at level 7, four decreases give full size, 70 %, 50 %, then full size
        // again with level 6; only the last changes the level.
        switch (CurrentResolution) {
        case 3:
            SetResolution(1.0f, 0);
            CurrentResolution = 2;
            target = CurrentQualityLevel(engine);
            break;
        case 2:
            SetResolution(0.7f, 1);
            CurrentResolution = 1;
            target = CurrentQualityLevel(engine);
            break;
        case 1:
            SetResolution(0.5f, 2);
            CurrentResolution = 0;
            target = CurrentQualityLevel(engine);
            break;
        default:
            SetResolution(1.0f, 0);
            CurrentResolution = 3;
            target = CurrentQualityLevel(engine) + delta;
            break;
        }
    } else {
        SetResolution(0.5f, 2);
        --CurrentResolution;
        // At level 0 a decrease makes the target -1, which SetQuality ignores, so only the
        // resolution drops.
        target = CurrentQualityLevel(engine) + delta;
    }
    currQuality = CurrentQualityLevel(engine);
    SetQuality(target);
}

void QualityChanger::SetQuality(int level) {
    if (level < 0) {
        return;
    }
    engine::Engine& engine = m_governor.engine();
    level = std::min(level, engine::QualitySettings::kLevelCount - 1);
    currQuality = CurrentQualityLevel(engine);
    if (level == currQuality) {
        RefreshName();
    } else {
        ApplyQualityLevel(engine, level, false);
        // Read back, so that what is stored and shown is the level in force, not the one
        // requested.
        currQuality = CurrentQualityLevel(engine);
        RefreshName();
        m_governor.onQualityChange.Invoke();
    }
    engine::Preferences& prefs = engine.preferences();
    prefs.SetInt(prefs::kQualityLevel, currQuality);
    m_governor.SetQualityDropdown(currQuality);
    if (currQuality < kLowestWithPostProcessing && prefs.GetInt(prefs::kPostEffects, 0) == 1) {
        // With the preference cleared, further steps down skip this block until post-processing is
        // turned on again.
        prefs.SetInt(prefs::kPostEffects, 0);
        m_governor.SwitchPostProcessToggleOff();
        SetCamerasPostProcessing(engine, false);
    }
}

}
