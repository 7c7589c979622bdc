// The scene singleton on small worlds built in code.

#include "TempDir.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/settings/Singleton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The smallest type the singleton can serve. Its name is used for the object that gets created and
// in the log lines, and the counter tells a created instance from a found one.
class Beacon : public game::Singleton<Beacon> {
public:
    static constexpr char kSingletonName[] = "Beacon";
    int instantiated = 0;
    void OnInstantiate() override { ++instantiated; }
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        engine::EngineConfig config;
        config.dataDir = data.path();
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
    }

    Beacon& Place(const std::string& name) { return *engine->CreateGameObject(name).AddComponent<Beacon>(); }
    // Matches only the beginning of an error line, since the message goes on after the line break.
    // Each match adds true as 1.
    int Doubletons() const {
        int count = 0;
        for (const engine::LogLine& line : log.Lines()) {
            count += line.level == engine::LogLevel::Error &&
                     line.text.find("[singleton] <B>Doubleton?</B> Do you really want two instances of <B><i>Beacon</i></B>?\n") == 0;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the engine goes first, while its data folder and
    // the log capture still exist.
    testing_support::TempDir data;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SingletonTest, TwoInTheSceneElectTheFirstAndSayDoubletonOncePerElection) {
    Beacon& first = Place("First");
    Place("Second");
    // This check elects nobody and reports nothing: the single message counted below comes from
    // the first read of Instance.
    EXPECT_TRUE(Beacon::AreTooManyOnScene(*engine));
    EXPECT_EQ(Beacon::Instance(*engine), &first);
    EXPECT_EQ(Beacon::Instance(*engine), &first);
    EXPECT_EQ(Doubletons(), 1) << "the second read finds the elected one without searching";
    EXPECT_EQ(first.instantiated, 0) << "a found instance is not a fresh one";
}

TEST_F(SingletonTest, NoneInTheSceneInstanceCreatesOneInstanceOrNullDoesNot) {
    // Asked before Instance, which would leave a beacon behind for these checks to find.
    EXPECT_EQ(Beacon::InstanceOrNull(*engine), nullptr);
    EXPECT_FALSE(Beacon::Exists(*engine));
    EXPECT_EQ(engine->Find("Beacon"), nullptr) << "InstanceOrNull creates nothing";

    Beacon* made = Beacon::Instance(*engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Beacon") << "a new object named after the type";
    EXPECT_EQ(made->instantiated, 1) << "the fresh instance hears OnInstantiate";
    EXPECT_TRUE(log.Contains("[singleton] Creating Beacon", engine::LogLevel::Info));
    EXPECT_EQ(Beacon::InstanceOrNull(*engine), made);
    EXPECT_FALSE(Beacon::AreTooManyOnScene(*engine));
}

TEST_F(SingletonTest, DestroyingADuplicateForgetsTheElectionAndTheNextReadElectsAgain) {
    Beacon& first = Place("First");
    // The objects are kept because Destroy takes an object, not its component.
    engine::GameObject& second = Place("Second").gameObject();
    engine::GameObject& third = Place("Third").gameObject();
    ASSERT_EQ(Beacon::Instance(*engine), &first);
    ASSERT_EQ(Doubletons(), 1);

    // The elected one lives on, yet the next read elects again: two are left, so the doubleton is told again.
    engine->Destroy(third);
    // The frame carries out the destruction; a read before it could still meet the old beacon.
    engine->RunFrames(1);
    EXPECT_EQ(Beacon::Instance(*engine), &first);
    EXPECT_EQ(Doubletons(), 2);

    // The messages so far are one for the election among three and one for that among two. An
    // election with a single candidate adds none, so the count stays at 2.
    engine->Destroy(second);
    engine->RunFrames(1);
    EXPECT_EQ(Beacon::Instance(*engine), &first);
    EXPECT_EQ(Doubletons(), 2) << "one left: nothing to tell";

    // After the next frame `first` refers to a destroyed component, so it is not used again.
    engine->Destroy(first.gameObject());
    engine->RunFrames(1);
    EXPECT_EQ(Beacon::InstanceOrNull(*engine), nullptr) << "a destroyed instance never reads back";
}

}
