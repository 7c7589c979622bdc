/*
 * Chooses a starting quality preset and applies presets. Start and the preset methods all end in
 * ApplyPreset, which stores the level and makes it current, so the preference and the renderer are
 * changed together.
 */
#include "game/settings/GraphicsSetting.h"

#include "game/settings/RenderingChoices.h"
#include "game/state/PrefKeys.h"

namespace game {

void GraphicsSetting::Describe(engine::TypeBuilder<GraphicsSetting>& type) {
    type.Field("DefaultSetting", &GraphicsSetting::DefaultSetting)
        .Method("VeryLow", &GraphicsSetting::VeryLow)
        .Method("Low", &GraphicsSetting::Low)
        .Method("Medium", &GraphicsSetting::Medium)
        .Method("High", &GraphicsSetting::High)
        .Method("VeryHigh", &GraphicsSetting::VeryHigh)
        .Method("Ultra", &GraphicsSetting::Ultra)
        .Method("UltraHigh", &GraphicsSetting::UltraHigh)
        .Method("Extream", &GraphicsSetting::Extream);
}

int GraphicsSetting::DeviceDefault(engine::Engine& engine) {
    const engine::Application& app = engine.application();
    return DefaultPreset(app.platform(), app.isMobilePlatform(), app.systemMemorySize(), MeasuredDefaultQuality(engine));
}

int GraphicsSetting::DefaultPreset(const std::string& platform, bool mobile, int memoryMb, int measured) {
    if (platform == "Android") {
        // A 4096 MB device gets 4 and a 6000 MB one gets 7; the measured level plays no part on
        // Android.
        return memoryMb <= kLowMemoryMb ? 4 : kDefaultWithoutMeasure;
    }
    return mobile ? kDefaultWithoutMeasure : measured;
}

void GraphicsSetting::Start() {
    DefaultSetting = DeviceDefault(engine());
    // Applying also stores, so after the first start the device default counts as a stored choice.
    ApplyPresetIndex(engine().preferences().GetInt(prefs::kQualityLevel, DefaultSetting));
}

void GraphicsSetting::ApplyPresetIndex(int index) {
    // 7 itself also takes the fallback, as do values such as -1 or 12.
    ApplyPreset(index >= 0 && index <= 6 ? index : 7);
}

void GraphicsSetting::ApplyPreset(int level) {
    engine().preferences().SetInt(prefs::kQualityLevel, level);
    ApplyQualityLevel(engine(), level, true);
}

}
