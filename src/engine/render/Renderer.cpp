/*
 * Guards the scale and resolution that frames are drawn with, and saves a frame as PNG through the
 * subclass's ReadFrame.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Renderer::SetDynamicResolutionScale(float scale) {
    // NaN would pass through std::clamp, so non-finite input means full size; 0.1 becomes 0.25.
    m_dynamicScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void Renderer::SetResolution(int width, int height) {
    // 1920 x 0 is refused and the previous resolution stays.
    if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
        Log::Warning("Renderer: ignoring resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    m_resolutionWidth = width;
    m_resolutionHeight = height;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    Image frame;
    if (!ReadFrame(frame)) {
        Log::Error("Renderer: no frame to write to '" + file.string() + "'");
        return false;
    }
    return ImageFile::SavePng(file, frame);
}

}
