#pragma once

#include <array>
#include <optional>
#include <string>

namespace engine {

/// The render-pipeline settings object of one quality level. Plain data: the game writes the
/// multisample count and the HDR switch into all eight; the renderer reads the current one each frame.
struct RenderPipelineSettings {
    std::string name;
    /// 0 (off, not 1), 2, 4 or 8; clamped to what the GPU offers.
    int msaaSampleCount = 0;
    /// Lighting in a floating-point buffer, so bloom sees values above 1.
    bool supportsHDR = false;
    /// Fraction of the output size the 3D image is drawn at, 0.25..2.
    float renderScale = 1.0f;
    /// Side of the directional light's shadow map in texels; 0 draws no shadows.
    int shadowResolution = 1024;
    /// Metres from the camera that shadows cover.
    float shadowDistance = 40.0f;
    /// Filtered (4-tap) shadow edges instead of a single tap.
    bool softShadows = false;
    /// Fraction of each particle system's emission and maximum count, 0..1.
    float particleScale = 1.0f;
    /// Point lights shaded (the nearest to the camera win), 0..8.
    int maxPointLights = 4;
    /// Lights surfaces per vertex instead of per pixel (shadows stay per pixel): far fewer operations per
    /// pixel, softer highlights.
    bool vertexLighting = false;
    /// Blur levels of the bloom; 0 turns bloom off at this level.
    int bloomIterations = 4;
    /// Darkened corners when the camera post-processes; below the levels that have it, an image with no
    /// other effect is copied to the screen as it is instead of passing through a full-screen shader.
    bool vignette = true;
    /// How far, in pixels, the outline of a small or distant round shape may stray from a circle before a
    /// version with more segments is drawn; 0 always draws the full detail.
    float lodErrorPixels = 0.5f;
    /// Surface textures blend the two nearest mip levels (trilinear); off, they read the nearest level only,
    /// which a software rasteriser does in about two thirds of the time for a faint seam where levels meet.
    bool blendMipLevels = true;
};

/// Eight quality levels 0..7 (VeryLow … Extream), each with its own settings object, and the current level.
class QualitySettings {
public:
    static constexpr int kLevelCount = 8;

    QualitySettings();

    /// The level's preset as shipped: what the table holds before the game changes anything.
    static RenderPipelineSettings Preset(int level);

    int level() const { return m_level; }
    /// Clamps to 0..7. Expensive changes (render-target sizes and sample counts) are always applied at
    /// the next frame; the flag is accepted for the game's calls.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    const std::string& name(int level) const;

    /// The level chosen for the machine the game runs on, used while no level is stored; the top level
    /// until the renderer has measured the machine.
    int defaultLevel() const { return m_defaultLevel; }
    void SetDefaultLevel(int level);
    /// The level to start at: a stored level in 0..7, the top level for any other stored value, and
    /// `defaultLevel` when nothing is stored.
    static int StartLevel(std::optional<int> stored, int defaultLevel);

    /// The settings object of a level (clamped to 0..7); changes persist for the application's life.
    RenderPipelineSettings& levelSettings(int level);
    const RenderPipelineSettings& levelSettings(int level) const;
    /// The settings object in force: the override if one is set, else the current level's.
    RenderPipelineSettings& current();
    const RenderPipelineSettings& current() const;
    /// Makes another settings object current (null: the current level's own); it must outlive its use.
    void SetRenderPipeline(RenderPipelineSettings* settings) { m_override = settings; }

private:
    std::array<RenderPipelineSettings, kLevelCount> m_levels;
    RenderPipelineSettings* m_override = nullptr;
    int m_level = kLevelCount - 1;
    int m_defaultLevel = kLevelCount - 1;
};

}
