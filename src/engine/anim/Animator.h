#pragma once

#include "engine/anim/AlphaTarget.h"
#include "engine/anim/AnimatorClip.h"
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Plays simple clips (fades, scale pulses, moves, turns, show/hide, calls) as a small state machine driven
/// by named trigger and bool parameters. It advances in its Update: in scaled time, or in real time with
/// `unscaledTime` (a loading screen fading while the time scale is 0). A disabled Animator holds its pose
/// and its state; triggers set meanwhile wait for it.
///
/// Each frame at most one transition is taken, any-state transitions first, then those of the current
/// state, each group in list order. A trigger transition may restart the state it is in; bool and
/// clip-end transitions never re-enter the current state. Moves, turns and scales are relative to the rest
/// pose: the pose a target had when the Animator woke (or, for a target found later, when first animated).
/// Once a non-looping clip has ended, the Animator stops writing its pose, so other code may move the objects
/// again.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state entered when the Animator is first enabled; empty for the first of `states`.
    std::string defaultState;
    /// Advance in real time, ignoring the time scale.
    bool unscaledTime = false;

    // The fields are read when the Animator wakes, or at its next enable or frame when states or
    // transitions have been added or removed since; after other edits in code call Rebuild().

    static void Describe(TypeBuilder<Animator>& type);

    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const { return m_triggers.count(name) != 0; }

    /// Enters a state at once, from its start, and shows its first pose; logged when there is no such state.
    void Play(const std::string& stateName);
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }
    /// Reads the fields again and starts over in the default state.
    void Rebuild();
    /// Name of the current state; empty before the first enable or when there are no states.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    /// Seconds since the current state was entered (past the length for a looping clip).
    float stateTime() const { return m_time; }
    /// Fraction of the clip played: 1 at its end, above 1 after more passes of a loop.
    float normalizedTime() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    /// What a track of the current state acts on, found when the state is entered.
    struct Bound {
        GameObject* object = nullptr;
        std::weak_ptr<void> lifetime;
        std::vector<std::pair<AlphaTarget*, std::weak_ptr<void>>> alphas;
        /// The start value, taken when the track begins unless the track gives one.
        Vector3 from{0.0f};
        /// The loop pass in which the track last began; -1 before it has.
        int pass = -1;
    };
    /// Where a target rests: moves and scales are applied relative to it.
    struct RestPose {
        std::weak_ptr<void> lifetime;
        GameObject* object = nullptr;
        Vector3 position{0.0f};
        Vector3 scale{1.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Prepare();
    void EnterDefault();
    int FindState(std::string_view name) const;
    void Enter(int state);
    void TakeTransition();
    void Sample();
    void ApplyTrack(std::size_t index, float clipTime, int pass);
    void Bind(std::size_t index);
    GameObject* ResolveTarget(const AnimatorTrack& track) const;
    RestPose& RestOf(GameObject& object);
    float LengthOf(const AnimatorState& state) const;
    void WarnOnce(const std::string& key, const std::string& text);

    std::set<std::string, std::less<>> m_triggers;
    std::map<std::string, bool, std::less<>> m_bools;
    /// Parameter names that some transition uses; others are logged once when set.
    std::set<std::string, std::less<>> m_known;
    std::set<std::string, std::less<>> m_warned;
    std::vector<RestPose> m_rest;
    std::vector<Bound> m_bound;
    std::vector<float> m_lengths;
    /// Target state of each transition, -1 when it names none.
    std::vector<int> m_transitionTargets;
    int m_state = -1;
    /// Counts state entries, so a call made by a track that changes the state ends the old state's sampling.
    int m_epoch = 0;
    float m_time = 0.0f;
    bool m_prepared = false;
    bool m_settled = false;
};

} // namespace engine
