/*
 * Gives engine tests a component that records its lifecycle calls and a fixture that owns the
 * engine and the record. The fixture points the static journal at its own moments list. Each Probe
 * callback goes through Note, which appends to that list, and a test collects the entries with
 * Take.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "TempDir.h"

#include <string>
#include <vector>

// A component that writes down every moment the engine calls, as "<object>.<moment>".
class Probe : public engine::Component {
public:
    // Shared by all probes, so calls on different objects land in one list in the order they
    // happened. While it is null, nothing is recorded.
    static inline std::vector<std::string>* journal = nullptr;

    int value = 0;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> buddy;
    engine::Event onPoke;

    // Makes fields and methods known by name, which is how a scene file sets value or target and
    // how errors name them. A member left out here can't be reached that way.
    static void Describe(engine::TypeBuilder<Probe>& type) {
        type.Field("value", &Probe::value)
            .Field("target", &Probe::target)
            .Field("buddy", &Probe::buddy)
            .Field("onPoke", &Probe::onPoke)
            .Method("Poke", &Probe::Poke)
            .Method("Add", &Probe::Add);
    }
    void Poke() { Note("Poke"); }
    // Changes value without a journal entry, so its effect has to be read from the field.
    void Add(int amount) { value += amount; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& moment) {
        if (journal) {
            journal->push_back(gameObject().name() + "." + moment);
        }
    }
};

// An engine on a fresh data folder with Probe registered, and a journal of moments.
struct EngineFixture {
    EngineFixture();
    ~EngineFixture();
    // Moves the entries out and leaves an empty list behind. The journal pointer stays valid,
    // because the vector itself remains in place.
    std::vector<std::string> Take() { return std::exchange(moments, {}); }

    std::vector<std::string> moments;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
};
