/*
 * Loads UI scenes from JSON and checks that fields, bindings and error reports come out as
 * written, and that the drawn result has the expected colours. Load runs a Frame, so layout and
 * draw list are ready when it returns. Draw paints the list of the latest frame into a raster of
 * the screen's size, so a change has to go through a Frame or a Tap before it shows. Touch points
 * count y upwards, raster pixels downwards.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "DrawListRaster.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace engine::ui::test {
namespace {

const std::filesystem::path kData = UI_TEST_DATA;

/// Loads a scene file of UI elements; with STUNTLINE_UI_SNAPSHOTS set, each test also writes what it drew
/// there as a PNG, over a sky-like backdrop, for a person to look at.
class SceneData : public UiTestWorld {
protected:
    Scene& Load(const std::string& file) {
        Scene& scene = engine().scenes().LoadSceneFile(kData / file);
        Frame();
        return scene;
    }
    DrawListRaster Draw() {
        const Vector2 size = ui->screenSize();
        DrawListRaster raster(static_cast<int>(size.x), static_cast<int>(size.y), {0.36f, 0.55f, 0.78f, 1.0f});
        raster.Draw(ui->drawList());
        return raster;
    }
    void Snapshot(const DrawListRaster& raster, const std::string& name) {
        // Without the variable nothing is written; with it, a failed write fails the test. The
        // folder must already exist.
        if (const char* dir = std::getenv("STUNTLINE_UI_SNAPSHOTS")) {
            EXPECT_TRUE(raster.WritePng((std::filesystem::path(dir) / (name + ".png")).string()));
        }
    }
    GameObject& Object(const std::string& path) {
        GameObject* found = engine().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
};

TEST_F(SceneData, HudSceneLoadsWithoutErrorsAndItsBindingsWork) {
    // The capture starts before loading so that messages from reading the file are caught.
    LogCapture log;
    Load("ui_showcase_hud.json");
    for (const LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    }
    EXPECT_EQ(engine().FindWithTag("Canvas"), &Object("Canvas"));
    EXPECT_FLOAT_EQ(Object("Canvas/WinPanel/progressBar").GetComponent<Slider>()->value(), 0.62f);
    EXPECT_EQ(Object("Canvas/WinPanel/Title").GetComponent<Text>()->fontStyle, FontStyle::Bold);
    EXPECT_EQ(Object("Canvas/WinPanel/Title").GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);

    // The held controls take listeners as the game adds them at start.
    bool accelerate = false;
    auto* events = Object("AccelerateBt").GetComponent<PointerEvents>();
    ASSERT_NE(events, nullptr);
    // The flag follows the press and the release, so it is true only while the finger is down.
    events->onPointerDown.AddListener([&] { accelerate = true; });
    events->onPointerUp.AddListener([&] { accelerate = false; });
    Down(3, CenterOf(Object("AccelerateBt")));
    Frame();
    EXPECT_TRUE(accelerate);
    Snapshot(Draw(), "hud_pressed");
    // The finger lifts far from the button, and the release must still reach it.
    Up(3, {10, 10});
    Frame();
    EXPECT_FALSE(accelerate);

    // "Next" is bound in the file to the panel's CanvasGroup.SetAlpha(0).
    Tap(CenterOf(Object("NextBt")));
    EXPECT_FLOAT_EQ(Object("Canvas/WinPanel").GetComponent<CanvasGroup>()->alpha, 0.0f);
}

TEST_F(SceneData, HudLooksRightOnAPhoneScreen) {
    // Set before loading, so the first layout already uses this size.
    engine().application().SetScreenSize(2400, 1080);
    Load("ui_showcase_hud.json");
    const DrawListRaster raster = Draw();
    Snapshot(raster, "hud_2400x1080");
    // The win panel: its face in the middle, its rounded corner leaves the backdrop (a little shadowed).
    const Color face = raster.At(1200, 380);
    EXPECT_LT(face.b, 0.25f);
    EXPECT_LT(face.r, 0.15f);
    // Three pixels in from the corner of the panel's box. The backdrop's blue is 0.78 and the
    // face's below 0.25, so a value above 0.45 means the face does not reach here.
    const Color corner = raster.At(1200 - 450 + 3, 540 - 20 - 300 + 3);
    EXPECT_GT(corner.b, 0.45f) << "outside the rounded corner";
    // The accelerate button sits on the lower-right corner, whatever the width.
    const Color accelerate = raster.At(2400 - 150 + 80, 1080 - 150);
    EXPECT_GT(accelerate.r, 0.6f);
    // The bold title draws light pixels on the dark face.
    int light = 0;
    // Scans one row 90 pixels below the panel's top. The backdrop's red is 0.36, so it cannot be
    // counted as light.
    for (int x = 900; x < 1500; ++x) {
        light += raster.At(x, 540 - 20 - 300 + 90).r > 0.8f;
    }
    EXPECT_GT(light, 40);
}

TEST_F(SceneData, SettingsSceneControlsWorkFromTheirBindings) {
    LogCapture log;
    Load("ui_showcase_settings.json");
    EXPECT_FALSE(log.Contains("", LogLevel::Error));
    auto* fps = Object("Canvas/Settings/DisplayFPSRow/displayFPS").GetComponent<Toggle>();
    auto* bloom = Object("Canvas/Settings/BloomRow/bloomEffect").GetComponent<Toggle>();
    auto* quality = Object("Canvas/Settings/QualityRow/qualityLevel").GetComponent<Dropdown>();
    ASSERT_TRUE(fps && bloom && quality);
    EXPECT_TRUE(bloom->isOn());
    EXPECT_EQ(quality->value(), 3);
    EXPECT_EQ(quality->options.size(), 8u);
    // Display FPS passes its new state to Bloom's SetIsOn.
    Tap(CenterOf(fps->gameObject()));
    // Bloom was already on and stays on, which shows that the binding passes the state: a plain
    // flip would have turned it off.
    EXPECT_TRUE(fps->isOn());
    EXPECT_TRUE(bloom->isOn());
    Tap(CenterOf(fps->gameObject()));
    EXPECT_FALSE(fps->isOn());
    EXPECT_FALSE(bloom->isOn());
    Snapshot(Draw(), "settings");
    Tap(CenterOf(quality->gameObject()));
    ASSERT_TRUE(quality->isExpanded());
    Snapshot(Draw(), "settings_dropdown");
}

TEST_F(SceneData, BadFieldValuesAreReportedWithTheirPlace) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "stuntline-ui-bad-scene.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file) << R"({"format": 1, "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"alignment": "Middle", "fontSize": 30}},
                                                      {"type": "Image", "fields": {"fillMethod": 7}}]}]}]})";
    LogCapture log;
    engine().scenes().LoadSceneFile(file);
    Frame();
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_TRUE(log.Contains("unknown name 'Middle'", LogLevel::Error));
    // The place is given as the path through the JSON, with list positions counted from 0.
    EXPECT_TRUE(log.Contains("/objects/0/children/0/components/0/fields/alignment", LogLevel::Error));
    EXPECT_TRUE(log.Contains("expected a name or an index below 4", LogLevel::Error));
    auto* text = engine().Find("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::UpperLeft) << "the default stays";
    // One bad value does not discard the rest: the size beside it in the same component is still
    // applied.
    EXPECT_FLOAT_EQ(text->fontSize, 30.0f);
}

}
}
