#pragma once

#include <optional>

namespace engine {
class Engine;
class Renderer;
}

namespace game {

/// A render resolution in pixels.
struct ResolutionSize {
    int width = 0;
    int height = 0;
    bool operator==(const ResolutionSize&) const = default;
};

/// The size of a resolution step 0..3 of "OriginalX" × "OriginalY" (full, 70 %, 50 %, 30 % × 40 %), truncated
/// to whole pixels; empty for any other step.
std::optional<ResolutionSize> ResolutionForStep(int step, int originalX, int originalY);
/// `fraction` of both sides, truncated to whole pixels.
ResolutionSize ScaledResolution(float fraction, int originalX, int originalY);
/// The multisample count of an anti-aliasing step 0..3 (0, 2, 4, 8); empty for any other step.
std::optional<int> MsaaForStep(int step);

/// The rendering switches the graphics settings and the quality governor apply. Each does nothing without a
/// renderer. On a desktop window the full-screen resolution is the size the image is drawn at inside the
/// window, which keeps its own size.
engine::Renderer* RendererOf(engine::Engine& engine);
void SetFullScreenResolution(engine::Engine& engine, ResolutionSize size);
/// Sets the step's resolution from "OriginalX" and "OriginalY"; false (nothing set) for a step outside 0..3.
bool SetResolutionStep(engine::Engine& engine, int step);
/// Writes the count into the settings objects of all eight quality levels.
void SetMultisampleCount(engine::Engine& engine, int samples);
void SetHdrAllLevels(engine::Engine& engine, bool on);
/// HDR off at quality levels 0-2 and on at 3-7.
void SetHdrByLevel(engine::Engine& engine);
/// Post-processing of every active camera.
void SetCamerasPostProcessing(engine::Engine& engine, bool on);
void SetCamerasDynamicResolution(engine::Engine& engine, bool on);
void SetFog(engine::Engine& engine, bool on);
/// One frame of vertical sync, or none.
void SetVSync(engine::Engine& engine, bool on);
/// Makes `level` the quality level, and the level's own settings object the one in force.
void ApplyQualityLevel(engine::Engine& engine, int level, bool applyExpensiveChanges);
/// The renderer's quality level; the top level without a renderer.
int CurrentQualityLevel(engine::Engine& engine);
/// The level measured for this machine (the top one until measured, or without a renderer).
int MeasuredDefaultQuality(engine::Engine& engine);

}
