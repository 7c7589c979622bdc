#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// The headless renderer: keeps the scene, settings and quality levels like the real one, draws nothing.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(int width = 1280, int height = 720, std::vector<std::filesystem::path> fontDirs = {});

    void Render() override;
    int outputWidth() const override { return m_width; }
    int outputHeight() const override { return m_height; }
    void SetOutputSize(int width, int height);
    void SetVSync(bool on) override { m_vsync = on; }
    bool vsync() const override { return m_vsync; }
    /// Always false: there are no pixels.
    bool ReadFrame(Image& out) override;
    bool isNull() const override { return true; }

private:
    int m_width;
    int m_height;
    bool m_vsync = false;
};

}
