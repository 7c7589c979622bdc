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
    };
    // Cheap levels draw smaller, without shadows and with fewer particles; HDR starts at High, as the
    // game's own start-up step expects.
    static constexpr Row kRows[kLevelCount] = {
        {"VeryLow", 0, false, 0.5f, 0, 25.0f, false, 0.25f, 1, 0},
        {"Low", 0, false, 0.6f, 512, 25.0f, false, 0.4f, 1, 2},
        {"Medium", 0, false, 0.75f, 1024, 30.0f, false, 0.6f, 2, 3},
        {"High", 2, true, 0.85f, 1024, 35.0f, false, 0.75f, 2, 4},
        {"VeryHigh", 2, true, 1.0f, 2048, 40.0f, true, 0.85f, 4, 4},
        {"Ultra", 4, true, 1.0f, 2048, 45.0f, true, 1.0f, 4, 5},
        {"UltraHigh", 4, true, 1.0f, 2048, 50.0f, true, 1.0f, 8, 5},
        {"Extream", 8, true, 1.0f, 2048, 50.0f, true, 1.0f, 8, 5},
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
