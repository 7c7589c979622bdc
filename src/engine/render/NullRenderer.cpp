/*
 * Keeps frame figures without drawing. Render syncs the scene first, then derives the scene size
 * from the current quality settings and counts the frame; there are no pixels, so ReadFrame
 * returns false and leaves the image untouched. Output sizes are held to at least 1.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullRenderer::NullRenderer(int width, int height, std::vector<std::filesystem::path> fontDirs)
    : Renderer(std::move(fontDirs)), m_width(std::max(width, 1)), m_height(std::max(height, 1)) {}

void NullRenderer::SetOutputSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void NullRenderer::Render() {
    scene().SyncAll();
    // The same size bookkeeping as the GL renderer, so headless tests see the figures the settings imply.
    const RenderPipelineSettings& pipeline = quality().current();
    const float scale = std::clamp(pipeline.renderScale, 0.25f, 2.0f);
    // Rounded down, but never to zero: a width of 101 at scale 0.5 gives 50, and a width of 1
    // stays 1.
    m_stats.sceneWidth = std::max(1, static_cast<int>(std::floor(static_cast<float>(resolutionWidth()) * scale)));
    m_stats.sceneHeight = std::max(1, static_cast<int>(std::floor(static_cast<float>(resolutionHeight()) * scale)));
    m_stats.drawCalls = 0;
    m_stats.triangles = 0;
    ++m_stats.frames;
}

bool NullRenderer::ReadFrame(Image& /*out*/) {
    return false;
}

}
