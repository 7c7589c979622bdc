#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::ui::test {

/// A headless engine with the UI system on a screen of a chosen size, and helpers to build elements and
/// move fingers (screen pixels, origin bottom-left, as Input takes them).
class UiTestWorld : public ::testing::Test {
protected:
    UiTestWorld() : m_dataDir(MakeDataDir()) {
        EngineConfig config;
        config.dataDir = m_dataDir;
        config.assetsDir = std::getenv("STUNTLINE_ASSETS") ? std::getenv("STUNTLINE_ASSETS") : "";
        config.headless = true;
        m_engine = std::make_unique<Engine>(config);
        RegisterUiComponents(m_engine->registry());
        ui = &m_engine->AddSubsystem<UiSystem>(*m_engine);
        engine().application().SetScreenSize(1920, 1080);
    }
    ~UiTestWorld() override {
        m_engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }

    Engine& engine() { return *m_engine; }

    GameObject& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& canvas = engine().CreateGameObject(name);
        canvas.SetTag("Canvas");
        canvas.AddComponent<Canvas>();
        return canvas;
    }
    /// An element pinned at `anchor` (fractions of the parent), offset by `position`, of `size` canvas units.
    GameObject& MakeElement(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject& object = engine().CreateGameObject(name, &parent);
        auto* rt = object.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return object;
    }

    void Frame(int frames = 1) { engine().RunFrames(frames); }
    void Down(int finger, Vector2 p) { engine().input().TouchDown(finger, p); }
    void Move(int finger, Vector2 p) { engine().input().TouchMove(finger, p); }
    void Up(int finger, Vector2 p) { engine().input().TouchUp(finger, p); }
    /// Down in one frame, up in the next, at the same place.
    void Tap(Vector2 p, int finger = 1) {
        Down(finger, p);
        Frame();
        Up(finger, p);
        Frame();
    }
    Vector2 CenterOf(const GameObject& object) {
        auto centre = ui->ScreenCenter(object);
        EXPECT_TRUE(centre.has_value()) << object.name() << " is not laid out";
        return centre.value_or(Vector2(-1.0f));
    }

    UiSystem* ui = nullptr;

private:
    static std::filesystem::path MakeDataDir() {
        static std::atomic<int> counter{0};
        auto dir = std::filesystem::temp_directory_path() /
                   ("stuntline-ui-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine> m_engine;
};

}
