#pragma once

#include "engine/core/Engine.h"

#include <string>

namespace game {

/// The eight quality presets, VeryLow (0) to Extream (7), and the preset a player starts with. Each quality
/// level's render-pipeline settings object is the renderer's own for that level, so a preset makes the
/// level and its settings current together.
class GraphicsSetting : public engine::Component {
public:
    static constexpr int kDefaultWithoutMeasure = 7;
    /// Android devices with this much system memory or less start at VeryHigh, in MB.
    static constexpr int kLowMemoryMb = 4100;

    /// The preset used when none is stored; recomputed when the component starts.
    int DefaultSetting = kDefaultWithoutMeasure;

    static void Describe(engine::TypeBuilder<GraphicsSetting>& type);

    void VeryLow() { ApplyPreset(0); }
    void Low() { ApplyPreset(1); }
    void Medium() { ApplyPreset(2); }
    void High() { ApplyPreset(3); }
    void VeryHigh() { ApplyPreset(4); }
    void Ultra() { ApplyPreset(5); }
    void UltraHigh() { ApplyPreset(6); }
    void Extream() { ApplyPreset(7); }
    /// The preset of a stored or chosen index: 0-6 by index, anything else Extream.
    void ApplyPresetIndex(int index);

    /// VeryHigh on a low-memory Android device; on a desktop the level the renderer measured this machine
    /// for, so a slow machine does not start at Extream; Extream otherwise.
    static int DeviceDefault(engine::Engine& engine);
    /// The rule behind it: `memoryMb` of system memory, `measured` the renderer's level for this machine.
    static int DefaultPreset(const std::string& platform, bool mobile, int memoryMb, int measured);

protected:
    void Start() override;

private:
    void ApplyPreset(int level);
};

}
