// Scene and prefab files that are not what they should be: each gives a log line naming the place, and the
// rest of the scene loads.
#include "Probe.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneManager.h"

#include <fstream>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogLevel;

namespace {

class HostileSceneTest : public ::testing::Test, public EngineFixture {
protected:
    // Echo is a static switch shared by the whole process, so the destructor must turn it back on
    // for the tests that follow.
    HostileSceneTest() { engine::Log::SetEcho(false); }
    ~HostileSceneTest() override { engine::Log::SetEcho(true); }

    // Loads a scene whose one object is `object`, followed by an object "After" that must always load.
    void LoadWith(const std::string& object) {
        // Each call overwrites the same file. The stream on the next line is a temporary that
        // closes at the end of its statement, so the text is written out before LoadSceneFile
        // reads it.
        const auto file = dataDir / "hostile.json";
        std::ofstream(file) << R"({"format": 1, "objects": [)" << object << R"(, {"name": "After"}]})";
        // Cleared before each load, so a message found afterwards belongs to this object and not
        // to an earlier case.
        log.Clear();
        engine->scenes().LoadSceneFile(file);
        engine->Tick(0.0);
        EXPECT_NE(engine->Find("After"), nullptr);
    }

    engine::LogCapture log;
};

TEST_F(HostileSceneTest, PrefabInstanceWithABadNameOrPathIsAnErrorAtItsPlace) {
    struct Case {
        const char* object;
        const char* logged;
    };
    // The object under test comes first in the scene, hence index 0 in the logged places. The path
    // ending in dev/zero must be turned down without reading it to its end, as that device has
    // none.
    const Case cases[] = {
        {R"({"prefab": "prefabs/bike.json", "name": 3})", "/objects/0/name: expected a name, found 3"},
        {R"({"prefab": "prefabs/bike.json", "name": null})", "expected a name, found null"},
        {R"({"prefab": "prefabs/bike.json", "name": ["x"]})", "expected a name, found [\"x\"]"},
        {R"({"prefab": ""})", "/objects/0/prefab: expected the asset path of a prefab"},
        {R"({"prefab": 7})", "expected the asset path of a prefab, found 7"},
        {R"({"prefab": null})", "expected the asset path of a prefab, found null"},
        {R"({"prefab": "prefabs"})", "no prefab at 'prefabs'"},
        {R"({"prefab": "../../../../../../dev/zero"})", "no prefab at"},
        {R"({"prefab": "prefabs/self.json"})", "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        LoadWith(c.object);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
    }
    // A bad name costs only the name: the instance is still built and goes by BikeTemplate, which
    // the scene does not mention.
    LoadWith(R"({"prefab": "prefabs/bike.json", "name": 3})");
    EXPECT_NE(engine->Find("BikeTemplate"), nullptr);
}

TEST_F(HostileSceneTest, LayerOutsideTheLayersFallsBackToZero) {
    struct Case {
        const char* layer;
        int expected;
    };
    // 31 is the last valid layer and 32 the first beyond it. 1e308 does not fit an int, so the
    // range has to be checked before the number is converted.
    const Case cases[] = {{"1e308", 0}, {"-1e308", 0}, {"-1", 0}, {"32", 0}, {"2.5", 0}, {"31", 31}, {"8", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        LoadWith(std::string(R"({"name": "L", "layer": )") + c.layer + "}");
        ASSERT_NE(engine->Find("L"), nullptr);
        EXPECT_EQ(engine->Find("L")->layer(), c.expected);
        // No case asks for a valid layer 0, so an expected 0 means a fallback; the warning must
        // come with those and stay away for 31 and 8.
        EXPECT_EQ(log.Contains("is not a whole number from 0 to 31", LogLevel::Warning), c.expected == 0);
    }
}

// Wraps the leaf in `depth` parents, so the text is depth + 1 objects deep: a depth of 1 gives N
// with Leaf as its child.
std::string NestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

TEST_F(HostileSceneTest, DeepNestingIsCutWithAnErrorNotAStackOverflow) {
    LoadWith(NestedChildren(50000));
    EXPECT_TRUE(log.Contains("objects nested deeper than 128 levels", LogLevel::Error));
    EXPECT_EQ(engine->Find("Leaf"), nullptr);

    // These parents and the leaf make exactly kMaxDepth levels, the deepest nesting that must
    // still load whole.
    LoadWith(NestedChildren(engine::ObjectBuilder::kMaxDepth - 1));
    EXPECT_NE(engine->Find("Leaf"), nullptr);
    EXPECT_FALSE(log.Contains("nested deeper"));

    // A field value nested deep, and a huge one, show only their start in the error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string huge = "\"" + std::string(5'000'000, 'x') + "\"";
    for (const std::string& value : {deep, huge}) {
        LoadWith(R"({"name": "F", "components": [{"type": "Probe", "fields": {"value": )" + value + "}}]}");
        // Without this check an empty log would pass, as the loop below would have nothing to
        // compare.
        ASSERT_FALSE(log.Lines().empty());
        for (const auto& line : log.Lines()) {
            EXPECT_LT(line.text.size(), 1000u);
        }
    }
}

TEST_F(HostileSceneTest, SceneKeysOfTheWrongTypeAreWarnings) {
    // Written by hand because LoadWith gives a valid format. A wrong one is only a warning, and
    // the objects load all the same.
    const auto file = dataDir / "odd.json";
    std::ofstream(file) << R"({"format": "one", "name": 5, "objects": [{"name": "After"}]})";
    engine->scenes().LoadSceneFile(file);
    engine->Tick(0.0);
    EXPECT_NE(engine->Find("After"), nullptr);
    EXPECT_TRUE(log.Contains("format \"one\" is not 1", LogLevel::Warning));
}

}
