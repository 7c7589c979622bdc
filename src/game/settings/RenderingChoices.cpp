/*
 * Translates menu steps into concrete values and writes them to the renderer or the cameras. Some
 * functions only work out sizes and sample counts; the renderer setters fetch it through
 * RendererOf on each call, so no pointer to it is kept, and skip the work when it is null.
 * Resolution steps are computed from the base size in the preferences, while the two quality level
 * queries give the top level when there is no renderer.
 */
#include "game/settings/RenderingChoices.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/state/PrefKeys.h"

#include <algorithm>

namespace game {

std::optional<ResolutionSize> ResolutionForStep(int step, int originalX, int originalY) {
    switch (step) {
    case 0:
        return ResolutionSize{originalX, originalY};
    case 1:
        return ScaledResolution(0.7f, originalX, originalY);
    case 2:
        return ScaledResolution(0.5f, originalX, originalY);
    // For 1920 × 1080 this gives 576 × 432, so the picture's proportions change.
    case 3:
        // The two factors differ at this step.
        return ResolutionSize{static_cast<int>(static_cast<float>(originalX) * 0.3f),
                              static_cast<int>(static_cast<float>(originalY) * 0.4f)};
    default:
        return std::nullopt;
    }
}

ResolutionSize ScaledResolution(float fraction, int originalX, int originalY) {
    // Each side is truncated on its own: 1366 × 768 at 0.7 gives 956 × 537.
    return {static_cast<int>(static_cast<float>(originalX) * fraction),
            static_cast<int>(static_cast<float>(originalY) * fraction)};
}

std::optional<int> MsaaForStep(int step) {
    constexpr int kCounts[] = {0, 2, 4, 8};
    // Checked before the lookup, which would otherwise read outside the four counts.
    if (step < 0 || step > 3) {
        return std::nullopt;
    }
    return kCounts[step];
}

engine::Renderer* RendererOf(engine::Engine& engine) {
    return engine.GetSubsystem<engine::Renderer>();
}

void SetFullScreenResolution(engine::Engine& engine, ResolutionSize size) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        // 0 × 0 draws at the window's own size (no base size was ever stored).
        renderer->SetResolution(std::max(size.width, 0), std::max(size.height, 0));
    }
}

bool SetResolutionStep(engine::Engine& engine, int step) {
    const engine::Preferences& prefs = engine.preferences();
    // Without a stored base size both sides are 0, so a valid step passes 0 × 0 on to the
    // renderer.
    const auto size = ResolutionForStep(step, prefs.GetInt(prefs::kOriginalX, 0), prefs.GetInt(prefs::kOriginalY, 0));
    if (!size) {
        return false;
    }
    SetFullScreenResolution(engine, *size);
    return true;
}

void SetMultisampleCount(engine::Engine& engine, int samples) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        // Written to each level, so that the count still holds after the quality level changes.
        for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
            renderer->quality().levelSettings(level).msaaSampleCount = samples;
        }
    }
}

void SetHdrAllLevels(engine::Engine& engine, bool on) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
            renderer->quality().levelSettings(level).supportsHDR = on;
        }
    }
}

void SetHdrByLevel(engine::Engine& engine) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
            renderer->quality().levelSettings(level).supportsHDR = level >= 3;
        }
    }
}

void SetCamerasPostProcessing(engine::Engine& engine, bool on) {
    // Reaches only the cameras found at this moment; one created later keeps its own value until
    // this is called again.
    for (engine::Camera* camera : engine.FindObjectsOfType<engine::Camera>()) {
        camera->renderPostProcessing = on;
    }
}

void SetCamerasDynamicResolution(engine::Engine& engine, bool on) {
    for (engine::Camera* camera : engine.FindObjectsOfType<engine::Camera>()) {
        camera->allowDynamicResolution = on;
    }
}

void SetFog(engine::Engine& engine, bool on) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        renderer->settings().fog.enabled = on;
    }
}

void SetVSync(engine::Engine& engine, bool on) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        renderer->SetVSync(on);
    }
}

void ApplyQualityLevel(engine::Engine& engine, int level, bool applyExpensiveChanges) {
    if (engine::Renderer* renderer = RendererOf(engine)) {
        renderer->quality().SetQualityLevel(level, applyExpensiveChanges);
        // Drops any pipeline set over the level, so that the level's own settings object is used.
        renderer->quality().SetRenderPipeline(nullptr);
    }
}

int CurrentQualityLevel(engine::Engine& engine) {
    const engine::Renderer* renderer = RendererOf(engine);
    // Levels count from 0, so the top one is the count less one: 7 for eight levels.
    return renderer ? renderer->quality().level() : engine::QualitySettings::kLevelCount - 1;
}

int MeasuredDefaultQuality(engine::Engine& engine) {
    const engine::Renderer* renderer = RendererOf(engine);
    return renderer ? renderer->quality().defaultLevel() : engine::QualitySettings::kLevelCount - 1;
}

}
