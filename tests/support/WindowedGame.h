#pragma once

#include "TempDir.h"

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

/// The whole game drawn in a hidden window of its own, on a fresh data folder with a record whose tutorial
/// is done; skipped where no GL context can be had. Small windows keep hundreds of software-rasterised
/// frames quick.
class WindowedGame : public ::testing::Test {
protected:
    WindowedGame(int width, int height) : m_width(width), m_height(height) {}
    void SetUp() override;
    void TearDown() override;

    /// Distinct colours of the frame on screen, sampling every `stride`-th pixel.
    std::size_t ColoursOnScreen(std::size_t stride);
    /// With STUNTLINE_SCREENSHOTS set to a folder, writes the frame on screen there as NAME.png to look at.
    void SaveShot(const std::string& name);

    TempDir data;
    std::unique_ptr<engine::platform::Window> window;
    std::unique_ptr<engine::Engine> game;
    engine::Renderer* renderer = nullptr;

private:
    int m_width;
    int m_height;
};

}
