/*
 * Drives an engine frame by frame and compares the exact list of calls its Probe components noted
 * with the list expected. Tick(0.02) gives a frame with one physics step, while Tick(0.0) gives
 * frame work without a step. Take hands over the journal and empties it, so a comparison covers
 * just what happened since the previous Take, and a bare Take() throws away the entries of the
 * setup. The later tests use the same engine for lookups, copies, scene loads and application
 * events, where state is checked more than call order.
 */
#include "Probe.h"

#include <gtest/gtest.h>

using engine::GameObject;
using Moments = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test, public EngineFixture {};

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first Tick and
// comes ahead of the physics step of that frame.
TEST_F(LifecycleTest, FirstFrameRunsStartThenStepsThenFrameWork) {
    GameObject& a = engine->CreateGameObject("a");
    a.AddComponent<Probe>();
    EXPECT_EQ(Take(), (Moments{"a.Awake", "a.OnEnable"}));
    // 1/50 s: exactly one physics step.
    engine->Tick(0.02);
    EXPECT_EQ(Take(), (Moments{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Makes an object with a Probe when it starts, as a level's vehicle is spawned by another object's Start.
class Spawner : public engine::Component {
protected:
    void Start() override { engine().CreateGameObject("made").AddComponent<Probe>(); }
};

// The new object appears in the middle of a Tick, while another object's Start is running. Its own
// Start still has to come before the FixedUpdate of that same frame, so the engine must go on
// starting objects until none is left before it steps. Spawner notes nothing itself, so the
// journal holds the made object's calls alone.
TEST_F(LifecycleTest, AnObjectMadeByAnothersStartStartsBeforeItsFirstStep) {
    engine->CreateGameObject("spawner").AddComponent<Spawner>();
    Take();
    // Whether a step falls in the frame of its making must not decide what the step sees of it.
    engine->Tick(0.02);
    EXPECT_EQ(Take(), (Moments{"made.Awake", "made.OnEnable", "made.Start", "made.FixedUpdate", "made.Update",
                               "made.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotWakeTwice) {
    GameObject& parent = engine->CreateGameObject("p");
    GameObject& child = engine->CreateGameObject("c", &parent);
    child.AddComponent<Probe>();
    // Gets the child's Start and first frame over with, so that the Take below clears them and
    // later lists show only the effects of SetActive.
    engine->Tick(0.0);
    Take();
    parent.SetActive(false);
    // The two flags differ here: activeSelf is the child's own switch and stays on, while
    // activeInHierarchy also depends on the parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // This frame would include a physics step, yet nothing but OnDisable is in the journal
    // afterwards: an object under an inactive parent gets no step and no frame work.
    engine->Tick(0.02);
    EXPECT_EQ(Take(), (Moments{"c.OnDisable"}));
    // OnEnable comes back at once, without a Tick. Awake must not be repeated, and neither must
    // Start.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Moments{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesWhenActivated) {
    GameObject& a = engine->CreateGameObject("a");
    a.SetActive(false);
    // On an inactive object even Awake is held back, so neither AddComponent nor the whole frame
    // after it writes an entry. Activation then catches up with the full sequence in its normal
    // order.
    a.AddComponent<Probe>();
    engine->Tick(0.02);
    EXPECT_TRUE(Take().empty());
    a.SetActive(true);
    engine->Tick(0.0);
    EXPECT_EQ(Take(), (Moments{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    GameObject& a = engine->CreateGameObject("a");
    GameObject& child = engine->CreateGameObject("kid", &a);
    child.AddComponent<Probe>();
    // A weak pointer observes the object's life without prolonging it, so it can be asked after
    // the object is gone, when the reference a may no longer be used.
    std::weak_ptr<void> alive = a.lifetime();
    engine->Destroy(a);
    // The child is now due to go twice, once with its parent and once by itself. The list below
    // has a single OnDisable and a single OnDestroy, so the second request must not tear it down
    // again.
    engine->Destroy(child);
    EXPECT_FALSE(alive.expired());
    Take();
    engine->Tick(0.0);
    // An object marked for destruction still lives through the frame: it even gets its first
    // Start, and OnDisable and OnDestroy follow only after LateUpdate. FixedUpdate is absent
    // because the frame has zero length.
    EXPECT_EQ(Take(), (Moments{"kid.Start", "kid.Update", "kid.LateUpdate", "kid.OnDisable", "kid.OnDestroy"}));
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(engine->Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject& a = engine->CreateGameObject("a");
    Probe* probe = a.AddComponent<Probe>();
    // Passing the component instead of its object removes just that component. The pointer probe
    // is not to be used after the Tick.
    engine->Destroy(*probe);
    engine->Tick(0.0);
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(engine->Find("a"), &a);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameWork) {
    GameObject& a = engine->CreateGameObject("a");
    Probe* probe = a.AddComponent<Probe>();
    // Disabled before its first frame, the component has had Awake but not Start. Start is not
    // lost: it stays due and runs in the first frame after enabling, behind OnEnable.
    probe->SetEnabled(false);
    Take();
    engine->Tick(0.02);
    EXPECT_EQ(Take(), (Moments{}));
    probe->SetEnabled(true);
    engine->Tick(0.0);
    EXPECT_EQ(Take(), (Moments{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FindsByTagNameAndTypeOnlyAmongActiveObjects) {
    GameObject& a = engine->CreateGameObject("Player");
    a.SetTag("Player");
    a.AddComponent<Probe>();
    GameObject& hidden = engine->CreateGameObject("Hidden");
    // The same tag as the active object, so a lookup that failed to skip inactive objects would
    // count two instead of one.
    hidden.SetTag("Player");
    hidden.AddComponent<Probe>();
    hidden.SetActive(false);
    EXPECT_EQ(engine->FindWithTag("Player"), &a);
    EXPECT_EQ(engine->FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(engine->Find("Hidden"), nullptr);
    EXPECT_EQ(engine->FindObjectsOfType<Probe>().size(), 1u);
    // The argument true includes inactive objects, which brings the count from one to two.
    EXPECT_EQ(engine->FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    GameObject& root = engine->CreateGameObject("Bike");
    GameObject& wheel = engine->CreateGameObject("Wheel", &root);
    GameObject& outside = engine->CreateGameObject("Road");
    Probe* probe = root.AddComponent<Probe>();
    wheel.AddComponent<Probe>();
    probe->value = 42;
    // Both references point inside the tree being copied, so the copy must get its own wheel and
    // that wheel's Probe. Left as they are, they would tie the copy to the original.
    probe->target = &wheel;
    probe->buddy = wheel.GetComponent<Probe>();
    // The counterpart: this target lies outside the copied tree, so the copy must keep pointing at
    // the very same object.
    wheel.GetComponent<Probe>()->target = &outside;
    GameObject& copy = engine->Instantiate(root, {5, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    auto* copied = copy.GetComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 42);
    EXPECT_EQ(copied->target, copy.FindChild("Wheel"));
    EXPECT_EQ(copied->buddy, copy.FindChild("Wheel")->GetComponent<Probe>());
    EXPECT_EQ(copy.FindChild("Wheel")->GetComponent<Probe>()->target, &outside);
    EXPECT_FLOAT_EQ(copy.transform().position().x, 5.0f);
}

TEST_F(LifecycleTest, KeptObjectSurvivesASceneLoadAndOthersGo) {
    GameObject& store = engine->CreateGameObject("Store");
    store.AddComponent<Probe>();
    engine->DontDestroyOnLoad(store);
    GameObject& local = engine->CreateGameObject("Local");
    local.AddComponent<Probe>();
    // The new scene is in place when this call returns, since the lookups below follow without a
    // Tick.
    engine->scenes().LoadSceneFile(testing_support::TestDataDir() / "scenes" / "empty.json");
    EXPECT_EQ(engine->Find("Store"), &store);
    EXPECT_EQ(engine->Find("Local"), nullptr);
    const Moments moments = Take();
    // Only the presence of the entry matters. The journal also holds the calls from setup, so
    // comparing the whole list would test more than is meant here.
    EXPECT_NE(std::find(moments.begin(), moments.end(), "Local.OnDestroy"), moments.end());
    EXPECT_EQ(std::find(moments.begin(), moments.end(), "Store.OnDestroy"), moments.end());
}

TEST_F(LifecycleTest, PauseAndFocusReachActiveComponents) {
    struct Watcher : engine::Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
        void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    };
    auto* watcher = engine->CreateGameObject("w").AddComponent<Watcher>();
    // Pause and focus are passed on during the call itself, so the test needs no Tick between the
    // three changes.
    engine->SetApplicationPaused(true);
    engine->SetApplicationFocused(false);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(watcher->seen, (Moments{"pause", "blur", "resume"}));
    EXPECT_TRUE(engine->application().isPaused() == false);
}


TEST_F(LifecycleTest, LookupsBetweenQuietFramesStillSeeEveryTreeChange) {
    GameObject& a = engine->CreateGameObject("a");
    a.AddComponent<Probe>();
    GameObject& b = engine->CreateGameObject("b");
    b.AddComponent<Probe>();
    GameObject& shelf = engine->CreateGameObject("shelf");
    shelf.SetActive(false);
    // Quiet frames: nothing changes, so the engine may answer from what it found before.
    engine->Tick(0.02);
    engine->Tick(0.02);
    EXPECT_EQ(engine->FindWithTag("Player"), nullptr);
    Take();

    b.SetTag("Player");
    EXPECT_EQ(engine->FindWithTag("Player"), &b);
    // Moving an active object under an inactive parent has to work like deactivating it: b drops
    // out of the tag lookup at once and gets OnDisable, though its own switch was never touched.
    b.SetParent(&shelf);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(engine->FindWithTag("Player"), nullptr);
    engine->Tick(0.02);
    EXPECT_EQ(Take(), (Moments{"b.OnDisable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    // Activating the shelf enables b again. That entry and those of making c are dropped by the
    // Take below.
    shelf.SetActive(true);
    GameObject& c = engine->CreateGameObject("c");
    c.AddComponent<Probe>();
    engine->Destroy(a);
    Take();
    engine->Tick(0.02);
    // The newcomer's Start precedes the step, and then each phase runs through all objects before
    // the next phase begins. Object a was destroyed before this frame but still takes part in all
    // of it, leaving only at the end.
    EXPECT_EQ(Take(), (Moments{"c.Start", "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update",
                               "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    // The next frame must no longer list a, so whatever the engine remembered about its live
    // components has to be renewed after the removal.
    engine->Tick(0.02);
    EXPECT_EQ(Take(), (Moments{"b.FixedUpdate", "c.FixedUpdate", "b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
    EXPECT_EQ(engine->FindWithTag("Player"), &b);
}

}
