/*
 * Brings a scene's rendering in line with the stored graphics preferences when the scene starts.
 * Start first makes sure the first-run values exist, then reads each preference and passes it to
 * the switches in RenderingChoices, with resolution, anti-aliasing and quality level added when
 * isFirstScene is set. The object switches are separate from this: they look up a path through
 * FindSceneObject and do nothing further when it yields null.
 */
#include "game/settings/Load_Settings.h"

#include "engine/core/Log.h"
#include "game/settings/Display_FPS.h"
#include "game/settings/FrameGovernor.h"
#include "game/settings/RenderingChoices.h"
#include "game/state/PrefKeys.h"

namespace game {

void Load_Settings::Describe(engine::TypeBuilder<Load_Settings>& type) {
    type.Field("isFirstScene", &Load_Settings::isFirstScene)
        .Field("fpsColor", &Load_Settings::fpsColor)
        .Field("alignment", &Load_Settings::alignment)
        .Field("fontStyle", &Load_Settings::fontStyle)
        .Method("Update_DisplayFPS", &Load_Settings::Update_DisplayFPS)
        .Method("Enable_Object", &Load_Settings::Enable_Object)
        .Method("Disable_Object", &Load_Settings::Disable_Object)
        .Method("Toggle_Object", &Load_Settings::Toggle_Object);
}

void Load_Settings::WriteFirstRunValues(engine::Engine& engine) {
    engine::Preferences& prefs = engine.preferences();
    // Anything but a stored 1 counts as a first run; with the 1 in place, later starts do not
    // overwrite the player's own choices.
    if (prefs.GetInt(prefs::kTheFirstRun, 0) == 1) {
        return;
    }
    prefs.SetInt(prefs::kDisplayFps, 0);
    prefs.SetInt(prefs::kBloomEffect, 1);
    prefs.SetInt(prefs::kPostEffects, 1);
    prefs.SetInt(prefs::kFogEffect, 0);
    prefs.SetInt(prefs::kDynamicResolution, 0);
    prefs.SetInt(prefs::kVSync, 0);
    prefs.SetInt(prefs::kHdr, 1);
    // Recorded once as the base that later resolution steps scale from, so steps do not build on
    // each other: step 2 of 1920 × 1080 is 960 × 540 however often it is applied.
    prefs.SetInt(prefs::kOriginalX, engine.application().screenWidth());
    prefs.SetInt(prefs::kOriginalY, engine.application().screenHeight());
    // Last, so that a start cut short writes them all again.
    prefs.SetInt(prefs::kTheFirstRun, 1);
}

void Load_Settings::Start() {
    engine::Engine& e = engine();
    const engine::Preferences& prefs = e.preferences();
    // Before the reads below: their fallback is 0, so without the written 1s a first run would
    // start with post-processing and HDR off.
    WriteFirstRunValues(e);
    Update_DisplayFPS();
    SetCamerasPostProcessing(e, prefs.GetInt(prefs::kPostEffects, 0) == 1);
    SetFog(e, prefs.GetInt(prefs::kFogEffect, 0) == 1);
    SetCamerasDynamicResolution(e, prefs.GetInt(prefs::kDynamicResolution, 0) == 1);
    if (isFirstScene) {
        ApplyFirstSceneSettings();
    }
    SetVSync(e, prefs.GetInt(prefs::kVSync, 0) != 0);
    // A stored value other than 0 or 1 leaves the HDR flags as they are.
    const int hdr = prefs.GetInt(prefs::kHdr, 0);
    if (hdr == 1) {
        SetHdrByLevel(e);
    } else if (hdr == 0) {
        SetHdrAllLevels(e, false);
    }
}

void Load_Settings::ApplyFirstSceneSettings() {
    engine::Engine& e = engine();
    const engine::Preferences& prefs = e.preferences();
    // Step 3 (30 % × 40 %) is left as the menu set it.
    const int resolution = prefs.GetInt(prefs::kResolutionQuality, 0);
    if (resolution >= 0 && resolution <= 2) {
        SetResolutionStep(e, resolution);
    }
    // A step outside 0 to 3 gives no count, and the sample counts stay unchanged.
    if (const auto samples = MsaaForStep(prefs.GetInt(prefs::kAntiAliasing, 0))) {
        SetMultisampleCount(e, *samples);
    }
    const int quality = prefs.GetInt(prefs::kQualityLevel, 7);
    if (quality >= 0 && quality <= 7) {
        ApplyQualityLevel(e, quality, true);
        // The menu is told only when a governor exists, since the governor holds the drop-down.
        if (FrameGovernor* governor = FrameGovernor::Instance(e)) {
            governor->SetQualityDropdown(quality);
        }
    }
    // While nothing is stored, the level measured for this machine: neither the top level (too slow on a weak
    // machine) nor the bottom one (needlessly poor on a strong one), and the level the presets start from.
    ApplyQualityLevel(e, prefs.GetInt(prefs::kQualityLevel, MeasuredDefaultQuality(e)), false);
}

void Load_Settings::Update_DisplayFPS() {
    Display_FPS* display = GetComponent<Display_FPS>();
    if (engine().preferences().GetInt(prefs::kDisplayFps, 0) == 1) {
        if (!display) {
            display = gameObject().AddComponent<Display_FPS>();
        }
        // Set on an existing display too, so calling this again picks up a changed colour, style
        // or alignment.
        display->color = fpsColor;
        display->fontStyle = fontStyle;
        display->alignment = alignment;
    } else if (display) {
        engine().Destroy(*display);
    }
}

engine::GameObject* FindSceneObject(engine::Engine& engine, const std::string& path, const char* caller) {
    // Scenes are searched in the order they are listed and the first match wins, so a path present
    // in two scenes reaches only the earlier one.
    for (engine::Scene* scene : engine.scenes().loadedScenes()) {
        if (engine::GameObject* found = scene->Find(path)) {
            return found;
        }
    }
    engine::Log::Warning(std::string(caller) + ": no object '" + path + "' in the loaded scenes");
    return nullptr;
}

void Load_Settings::Enable_Object(std::string target) {
    if (engine::GameObject* object = FindSceneObject(engine(), target, "Load_Settings.Enable_Object")) {
        object->SetActive(true);
    }
}

void Load_Settings::Disable_Object(std::string target) {
    if (engine::GameObject* object = FindSceneObject(engine(), target, "Load_Settings.Disable_Object")) {
        object->SetActive(false);
    }
}

void Load_Settings::Toggle_Object(std::string target) {
    if (engine::GameObject* object = FindSceneObject(engine(), target, "Load_Settings.Toggle_Object")) {
        object->SetActive(!object->activeSelf());
    }
}

}
