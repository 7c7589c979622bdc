#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {

int Clamp(int level) {
    return std::clamp(level, 0, QualitySettings::kLevelCount - 1);
}

}

RenderPipelineSettings QualitySettings::Preset(int level) {
    struct Row {
        const char* name;
        int msaa;
        bool hdr;
        float scale;
        int shadow;
        float shadowDistance;
        bool soft;
        float particles;
        int pointLights;
        int bloom;
        float lodError;
        bool vertexLighting;
        bool vignette;
    };
    // Each level costs clearly less than the one above on a software rasteriser, where every pixel, sample,
    // pass and small triangle counts. The cheap levels draw smaller, light per vertex, have small one-tap
    // shadows (none at the lowest), no bloom and no full-screen effect pass, and show round shapes with
    // fewer segments; HDR starts at High, as the game's own start-up step expects.
    static constexpr Row kRows[kLevelCount] = {
        {"VeryLow", 0, false, 0.35f, 0, 25.0f, false, 0.25f, 0, 0, 1.0f, true, false},
        {"Low", 0, false, 0.5f, 512, 25.0f, false, 0.4f, 1, 0, 0.9f, true, false},
        {"Medium", 0, false, 0.6f, 512, 30.0f, false, 0.6f, 2, 0, 0.75f, true, false},
        {"High", 0, true, 0.75f, 1024, 35.0f, false, 0.75f, 2, 2, 0.6f, false, true},
        {"VeryHigh", 2, true, 0.85f, 1024, 40.0f, true, 0.85f, 4, 3, 0.5f, false, true},
        {"Ultra", 2, true, 1.0f, 1024, 45.0f, true, 1.0f, 4, 4, 0.5f, false, true},
        {"UltraHigh", 4, true, 1.0f, 1536, 50.0f, true, 1.0f, 8, 4, 0.4f, false, true},
        {"Extream", 8, true, 1.0f, 2048, 50.0f, true, 1.0f, 8, 5, 0.35f, false, true},
    };
    const Row& row = kRows[Clamp(level)];
    RenderPipelineSettings s;
    s.name = row.name;
    s.msaaSampleCount = row.msaa;
    s.supportsHDR = row.hdr;
    s.renderScale = row.scale;
    s.shadowResolution = row.shadow;
    s.shadowDistance = row.shadowDistance;
    s.softShadows = row.soft;
    s.particleScale = row.particles;
    s.maxPointLights = row.pointLights;
    s.bloomIterations = row.bloom;
    s.lodErrorPixels = row.lodError;
    s.vertexLighting = row.vertexLighting;
    s.vignette = row.vignette;
    // The levels that light per vertex are the ones a software rasteriser runs at.
    s.blendMipLevels = !row.vertexLighting;
    return s;
}

QualitySettings::QualitySettings() {
    for (int i = 0; i < kLevelCount; ++i) {
        m_levels[static_cast<std::size_t>(i)] = Preset(i);
    }
}

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    m_level = Clamp(level);
}

void QualitySettings::SetDefaultLevel(int level) {
    m_defaultLevel = Clamp(level);
}

int QualitySettings::StartLevel(std::optional<int> stored, int defaultLevel) {
    if (!stored) {
        return Clamp(defaultLevel);
    }
    return *stored >= 0 && *stored < kLevelCount ? *stored : kLevelCount - 1;
}

const std::string& QualitySettings::name(int level) const {
    return m_levels[static_cast<std::size_t>(Clamp(level))].name;
}

RenderPipelineSettings& QualitySettings::levelSettings(int level) {
    return m_levels[static_cast<std::size_t>(Clamp(level))];
}

const RenderPipelineSettings& QualitySettings::levelSettings(int level) const {
    return m_levels[static_cast<std::size_t>(Clamp(level))];
}

RenderPipelineSettings& QualitySettings::current() {
    return m_override ? *m_override : levelSettings(m_level);
}

const RenderPipelineSettings& QualitySettings::current() const {
    return m_override ? *m_override : levelSettings(m_level);
}

}
