/*
 * Loads scenes and prefabs from test data and checks the objects built from them, the references
 * between them and the messages for faulty content. LoadScene only asks for a scene, and the
 * following Tick puts it in place, so each test ticks before it looks. Asynchronous loads go
 * forward with the ticks as well, while a prefab instantiated directly is ready as soon as the
 * call returns.
 */
#include "Probe.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

class SceneLoadTest : public ::testing::Test, public EngineFixture {};

TEST_F(SceneLoadTest, BuildsObjectsFieldsReferencesAndPrefabsFromTheFile) {
    engine->scenes().LoadScene(1);
    engine->Tick(0.0);
    ASSERT_EQ(engine->scenes().activeScene()->name(), "Sample");
    GameObject* canvas = engine->FindWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    // This Probe refers both to a child of its own object and to a component on another object, so
    // references must be resolved once all objects of the scene exist.
    auto* probe = canvas->GetComponent<Probe>();
    EXPECT_EQ(probe->value, 3);
    EXPECT_EQ(probe->target, canvas->FindChild("Panel"));
    EXPECT_FALSE(probe->target->activeSelf());

    GameObject* bike = engine->Find("Bike");
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->tag(), "Player");
    EXPECT_EQ(bike->layer(), 8);
    EXPECT_EQ(probe->buddy, bike->GetComponent<Probe>());
    // The scene's fields override the prefab's; its references stay inside the prefab.
    EXPECT_EQ(bike->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(bike->GetComponent<Probe>()->value, 11);
    EXPECT_EQ(bike->GetComponent<Probe>()->target, bike->FindChild("Wheel"));
    GameObject* wheel = bike->FindChild("Wheel");
    EXPECT_EQ(wheel->GetComponent<Probe>()->value, 7);
    // Paths in a prefab start at its root; "." is the root itself.
    EXPECT_EQ(wheel->GetComponent<Probe>()->target, bike);
    // These are world positions, so they include the placement of the bike and its turn of 90
    // degrees about z.
    EXPECT_NEAR(wheel->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(wheel->transform().position().y, 2.5f, 1e-5f);
    EXPECT_NEAR(bike->transform().eulerAngles().z, 90.0f, 1e-3f);

    // The event was wired up in the scene file, and its listener sits on another object. The call
    // raises the bike's value from 11 to 16.
    probe->onPoke.Invoke();
    EXPECT_EQ(bike->GetComponent<Probe>()->value, 16);
}

TEST_F(SceneLoadTest, ReferencesReadEmptyOnceTheirTargetIsDestroyed) {
    engine->scenes().LoadScene(1);
    engine->Tick(0.0);
    auto* probe = engine->FindWithTag("Canvas")->GetComponent<Probe>();
    GameObject* bike = engine->Find("Bike");
    ASSERT_NE(probe->target, nullptr);
    ASSERT_NE(probe->buddy, nullptr);

    // Destruction waits for the end of the frame, so the references are checked after the Tick.
    // They must then read as null, both in comparisons and as a condition, and not lead to freed
    // objects.
    engine->Destroy(*probe->target);
    engine->Destroy(*bike);
    engine->Tick(0.0);
    EXPECT_EQ(probe->target, nullptr);
    EXPECT_EQ(probe->buddy, nullptr);
    EXPECT_FALSE(probe->buddy);
}

// Each message gives the file and a path into its JSON, so /objects/0/components/1 is the second
// component of the first object. A fault costs just the part it concerns: later objects are still
// built, and an unresolved reference stays null.
TEST_F(SceneLoadTest, ErrorsNameTheFileAndPlaceAndTheRestLoads) {
    engine::LogCapture log;
    engine->scenes().LoadScene(2);
    engine->Tick(0.0);
    EXPECT_TRUE(log.Contains("broken.json: /objects/0/components/0: unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(log.Contains("broken.json: /objects/0/components/1/fields/value: expected a number"));
    EXPECT_TRUE(log.Contains("/objects/0/components/1/fields/colour: 'Probe' has no field 'colour'"));
    EXPECT_TRUE(log.Contains("/objects/0/components/1/fields/target: no object at 'Nowhere/Else'"));
    EXPECT_TRUE(log.Contains("prefab 'prefabs/missing.json' not found"));
    GameObject* b = engine->Find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<Probe>()->value, 2);
    EXPECT_EQ(engine->Find("A")->GetComponent<Probe>()->target, nullptr);
}

TEST_F(SceneLoadTest, AnIndexOutsideTheListKeepsTheCurrentScene) {
    engine->scenes().LoadScene(1);
    engine->Tick(0.0);
    engine::LogCapture log;
    // The bad index is turned down with a log line, and the Tick after it must not unload the
    // scene in use.
    engine->scenes().LoadScene(99);
    engine->Tick(0.0);
    EXPECT_EQ(engine->scenes().activeScene()->name(), "Sample");
    EXPECT_TRUE(log.Contains("scene 99 is not in the build list"));
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto operation = engine->scenes().LoadSceneAsync(1);
    // Set before the first Tick, so the load can prepare everything but may not switch scenes.
    operation->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        engine->Tick(0.01);
        progress.push_back(operation->progress());
    }
    // Progress climbs by 0.3 per frame and then stays at 0.9. The rest is kept for the activation,
    // and until then no object of the new scene can be found.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(engine->Find("Bike"), nullptr);
    operation->allowSceneActivation = true;
    // One frame is enough after permission is given, since the preparation is already complete.
    engine->Tick(0.01);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_NE(engine->Find("Bike"), nullptr);
    EXPECT_EQ(engine->scenes().activeScene()->buildIndex(), 1);
}

TEST_F(SceneLoadTest, PrefabInstantiatedAtRunTimeWakesWithItsFieldsSet) {
    engine::PrefabRef prefab = engine->prefabs().Load("prefabs/bike.json");
    ASSERT_NE(prefab, nullptr);
    GameObject* bike = engine->Instantiate(prefab, {0, 3, 0}, engine::QuaternionFromEuler({0, 0, 45}));
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->GetComponent<Probe>()->value, 1);
    EXPECT_EQ(bike->GetComponent<Probe>()->target, bike->FindChild("Wheel"));
    // The list is complete without a Tick, the parent comes before its child, and Start is still
    // to come. The instance goes by the name of the prefab's root.
    EXPECT_EQ(Take(), (std::vector<std::string>{"BikeTemplate.Awake", "BikeTemplate.OnEnable", "Wheel.Awake",
                                                "Wheel.OnEnable"}));
}

}
