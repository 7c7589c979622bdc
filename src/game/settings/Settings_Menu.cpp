/*
 * Carries graphics choices between the menu's controls, the stored preferences and the running
 * renderer. Start copies stored numbers into the controls without notifying; the handlers go the
 * other way, reading a control, storing its number and, except for ghosts, applying it. Drop-down
 * handlers act at once, while toggle handlers start a coroutine that first waits for the end of
 * the frame. Toggles go through StoreToggle, whose return value is what gets applied, so a menu
 * lacking a toggle applies the stored value instead.
 */
#include "game/settings/Settings_Menu.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "game/settings/GraphicsSetting.h"
#include "game/settings/Load_Settings.h"
#include "game/settings/RenderingChoices.h"
#include "game/state/PrefKeys.h"

namespace game {

void Settings_Menu::Describe(engine::TypeBuilder<Settings_Menu>& type) {
    type.Field("GraphicsQuality", &Settings_Menu::GraphicsQuality)
        .Field("displayFPS", &Settings_Menu::displayFPS)
        .Field("bloomEffect", &Settings_Menu::bloomEffect)
        .Field("postEffects", &Settings_Menu::postEffects)
        .Field("fogEffect", &Settings_Menu::fogEffect)
        .Field("dynamicResolution", &Settings_Menu::dynamicResolution)
        .Field("vSync", &Settings_Menu::vSync)
        .Field("HDR", &Settings_Menu::HDR)
        .Field("ghosts", &Settings_Menu::ghosts)
        .Field("qualityLevel", &Settings_Menu::qualityLevel)
        .Field("resolutionQuality", &Settings_Menu::resolutionQuality)
        .Field("antiAliasing", &Settings_Menu::antiAliasing)
        .Method("Set_Quality_Level", &Settings_Menu::Set_Quality_Level)
        .Method("Set_Resolution_Quality", &Settings_Menu::Set_Resolution_Quality)
        .Method("Set_Anti_Aliasing", &Settings_Menu::Set_Anti_Aliasing)
        .Method("Set_Display_FPS", &Settings_Menu::Set_Display_FPS)
        .Method("Set_Bloom_Effect", &Settings_Menu::Set_Bloom_Effect)
        .Method("Set_Post_Effects", &Settings_Menu::Set_Post_Effects)
        .Method("Set_Dynamic_Resolution", &Settings_Menu::Set_Dynamic_Resolution)
        .Method("Set_Fog_Effect", &Settings_Menu::Set_Fog_Effect)
        .Method("Set_vSync", &Settings_Menu::Set_vSync)
        .Method("Set_HDR", &Settings_Menu::Set_HDR)
        .Method("Set_Ghosts", &Settings_Menu::Set_Ghosts)
        .Method("Disable_Object", &Settings_Menu::Disable_Object);
}

void Settings_Menu::Start() {
    const engine::Preferences& prefs = engine().preferences();
    // The controls show what is stored without storing it again: a quality drop-down read with its default
    // 0 must not apply VeryLow to a player who never chose.
    const auto show = [&](const engine::Ref<engine::ui::Toggle>& toggle, const char* key) {
        // An unassigned control is skipped, so a scene may use a menu with only some of the
        // controls.
        if (toggle) {
            // Only a stored 1 shows as on; a key never written reads as 0 and shows as off.
            toggle->SetIsOnWithoutNotify(prefs.GetInt(key, 0) == 1);
        }
    };
    show(displayFPS, prefs::kDisplayFps);
    show(bloomEffect, prefs::kBloomEffect);
    show(postEffects, prefs::kPostEffects);
    show(fogEffect, prefs::kFogEffect);
    show(vSync, prefs::kVSync);
    show(HDR, prefs::kHdr);
    show(dynamicResolution, prefs::kDynamicResolution);
    // Ghosts are shown unless the player switched them off.
    if (ghosts) {
        // The default here is 1, which is why the show helper is not used: its default of 0 would
        // untick ghosts for a player who never chose.
        ghosts->SetIsOnWithoutNotify(prefs.GetInt(prefs::kGhosts, 1) != 0);
    }
    const auto choose = [&](const engine::Ref<engine::ui::Dropdown>& dropdown, const char* key) {
        if (dropdown) {
            // With nothing stored the drop-down stands on its first entry, index 0, and that entry
            // is neither stored nor applied here.
            dropdown->SetValueWithoutNotify(prefs.GetInt(key, 0));
        }
    };
    choose(qualityLevel, prefs::kQualityLevel);
    choose(resolutionQuality, prefs::kResolutionQuality);
    choose(antiAliasing, prefs::kAntiAliasing);
}

// The scene search serves only an empty reference. When GraphicsQuality is set but holds no
// GraphicsSetting there is no second attempt, and Set_Quality_Level then stores the index without
// applying a preset.
GraphicsSetting* Settings_Menu::graphicsSetting() const {
    // A menu placed without the reference uses the scene's presets.
    return GraphicsQuality ? GraphicsQuality->GetComponent<GraphicsSetting>() : engine().FindObjectOfType<GraphicsSetting>();
}

void Settings_Menu::Set_Quality_Level() {
    if (!qualityLevel) {
        return;
    }
    const int index = qualityLevel->value();
    // Stored before the presets are looked up, so the choice is kept even when nothing in the
    // scene can apply it.
    engine().preferences().SetInt(prefs::kQualityLevel, index);
    if (GraphicsSetting* presets = graphicsSetting()) {
        presets->ApplyPresetIndex(index);
    } else {
        engine::Log::Warning("Settings_Menu: no GraphicsSetting on GraphicsQuality; quality " + std::to_string(index) +
                             " is stored only");
    }
}

void Settings_Menu::Set_Resolution_Quality() {
    if (!resolutionQuality) {
        return;
    }
    const int index = resolutionQuality->value();
    // The raw drop-down index is both the step applied and the number stored, so Start can hand it
    // straight back to the control.
    SetResolutionStep(engine(), index);
    engine().preferences().SetInt(prefs::kResolutionQuality, index);
}

void Settings_Menu::Set_Anti_Aliasing() {
    if (!antiAliasing) {
        return;
    }
    const int index = antiAliasing->value();
    engine().preferences().SetInt(prefs::kAntiAliasing, index);
    // An index without a matching sample count is still stored, but the current multisampling
    // stays as it is.
    if (const auto samples = MsaaForStep(index)) {
        SetMultisampleCount(engine(), *samples);
    }
}

// Returns the number the caller should apply. Without a toggle nothing is written and the stored
// number comes back: with vSync unassigned and 1 stored, Set_vSync turns vertical sync on again.
int Settings_Menu::StoreToggle(const engine::Ref<engine::ui::Toggle>& toggle, const char* key) {
    if (!toggle) {
        return engine().preferences().GetInt(key, 0);
    }
    const int value = toggle->isOn() ? 1 : 0;
    engine().preferences().SetInt(key, value);
    return value;
}

void Settings_Menu::Set_Display_FPS() {
    StartCoroutine(Display_FPS());
}

engine::Routine Settings_Menu::Display_FPS() {
    // The toggle is read after this wait, not when the handler ran. If it is switched on and off
    // again within one frame, both coroutines read it as off and store 0.
    co_await engine::WaitForEndOfFrame();
    StoreToggle(displayFPS, prefs::kDisplayFps);
    // Update_DisplayFPS is passed no value, so the new choice has to be in the preferences before
    // this call.
    if (auto* loader = engine().FindObjectOfType<Load_Settings>()) {
        loader->Update_DisplayFPS();
    }
}

void Settings_Menu::Set_Bloom_Effect() {
    StartCoroutine(Bloom_Effect());
}

engine::Routine Settings_Menu::Bloom_Effect() {
    co_await engine::WaitForEndOfFrame();
    const int value = StoreToggle(bloomEffect, prefs::kBloomEffect);
    // The choice is already stored at this point; a scene with no volume, a volume without bloom
    // or one without a profile just has nothing to switch.
    if (auto* volume = engine().FindObjectOfType<engine::PostProcessVolume>(); volume && volume->hasBloom) {
        if (engine::PostProcessProfile* profile = volume->sharedProfile()) {
            profile->bloomActive = value == 1;
        }
    }
}

void Settings_Menu::Set_Post_Effects() {
    // The cameras of this moment, before the wait.
    std::vector<std::weak_ptr<void>> lives;
    // Runs parallel to lives: entry i of both belongs to the same camera, so the two must be
    // filled together. Cameras created during the wait are in neither and keep their own setting.
    std::vector<engine::Component*> cameras;
    for (engine::Camera* camera : engine().FindObjectsOfType<engine::Camera>()) {
        lives.push_back(camera->lifetime());
        cameras.push_back(camera);
    }
    // The coroutine takes both vectors by value and so owns them across the wait; references would
    // dangle as soon as this handler returns.
    StartCoroutine(Post_Effects_Save(std::move(lives), std::move(cameras)));
}

engine::Routine Settings_Menu::Post_Effects_Save(std::vector<std::weak_ptr<void>> lives,
                                                 std::vector<engine::Component*> cameras) {
    co_await engine::WaitForEndOfFrame();
    const bool on = StoreToggle(postEffects, prefs::kPostEffects) == 1;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        // A camera may have been destroyed during the wait, leaving its raw pointer dangling, so
        // its lifetime token is checked before the pointer is used. The cast holds because
        // Set_Post_Effects puts only cameras in the list.
        if (!lives[i].expired()) {
            static_cast<engine::Camera*>(cameras[i])->renderPostProcessing = on;
        }
    }
}

void Settings_Menu::Set_Dynamic_Resolution() {
    StartCoroutine(Dynamic_Resolution());
}

engine::Routine Settings_Menu::Dynamic_Resolution() {
    co_await engine::WaitForEndOfFrame();
    // StoreToggle runs as an argument, so the choice is stored before the cameras change. The fog,
    // vSync and HDR coroutines keep the same order.
    SetCamerasDynamicResolution(engine(), StoreToggle(dynamicResolution, prefs::kDynamicResolution) == 1);
}

void Settings_Menu::Set_Fog_Effect() {
    StartCoroutine(Fog_Effect());
}

engine::Routine Settings_Menu::Fog_Effect() {
    co_await engine::WaitForEndOfFrame();
    SetFog(engine(), StoreToggle(fogEffect, prefs::kFogEffect) == 1);
}

void Settings_Menu::Set_vSync() {
    StartCoroutine(v_Sync());
}

engine::Routine Settings_Menu::v_Sync() {
    co_await engine::WaitForEndOfFrame();
    SetVSync(engine(), StoreToggle(vSync, prefs::kVSync) != 0);
}

void Settings_Menu::Set_HDR() {
    StartCoroutine(Toggle_HDR());
}

engine::Routine Settings_Menu::Toggle_HDR() {
    co_await engine::WaitForEndOfFrame();
    SetHdrAllLevels(engine(), StoreToggle(HDR, prefs::kHdr) == 1);
}

void Settings_Menu::Set_Ghosts() {
    StartCoroutine(Ghosts());
}

engine::Routine Settings_Menu::Ghosts() {
    co_await engine::WaitForEndOfFrame();
    // The result is dropped because nothing in the running level is changed; storing the choice is
    // the whole effect.
    StoreToggle(ghosts, prefs::kGhosts);
}

void Settings_Menu::Disable_Object(std::string target) {
    // When no object is found for the target, the call changes nothing.
    if (engine::GameObject* object = FindSceneObject(engine(), target, "Settings_Menu.Disable_Object")) {
        object->SetActive(false);
    }
}

}
