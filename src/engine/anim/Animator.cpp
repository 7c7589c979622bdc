/*
 * Plays clips on an object and its children: a state machine picks the current state, whose tracks
 * write scale, position, rotation, opacity, active flags or event calls. Prepare caches lengths
 * and transition targets in arrays parallel to the states and transitions, so Play, Update and
 * OnEnable call it first. Update then takes at most one transition, advances the clip time and
 * samples the tracks. Entering a state rebinds its tracks and raises an epoch, by which a running
 * Sample notices that an event changed the state beneath it.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Seconds short of its length at which a clip counts as ended: frame times added up fall a little short.
constexpr float kEndSlack = 1e-5f;

/// A scale factor relative to the rest scale, per axis; an axis resting at 0 counts as factor 1.
Vector3 FactorOf(const Vector3& scale, const Vector3& rest) {
    Vector3 factor(1.0f);
    for (int i = 0; i < 3; ++i) {
        // Keeps the division off zero. Resting at 2 and now at 3 gives the factor 1.5.
        if (std::abs(rest[i]) > 1e-12f) {
            factor[i] = scale[i] / rest[i];
        }
    }
    return factor;
}

} // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
}

// The prefix in the key ("param:", "to:", "play:") keeps warnings of different kinds about one
// name apart.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (m_warned.insert(key).second) {
        Log::Warning("Animator on '" + gameObject().Path() + "': " + text);
    }
}

// An unknown name is still stored after the warning. A trigger stays set across state changes
// until a transition uses it or ResetTrigger removes it; setting it twice before that still gives
// one transition.
void Animator::SetTrigger(const std::string& name) {
    Prepare();
    if (!m_known.count(name)) {
        WarnOnce("param:" + name, "no transition uses the parameter '" + name + "'");
    }
    m_triggers.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    m_triggers.erase(name);
}

void Animator::SetBool(const std::string& name, bool value) {
    Prepare();
    if (!m_known.count(name)) {
        WarnOnce("param:" + name, "no transition uses the parameter '" + name + "'");
    }
    m_bools[name] = value;
}

// A bool that was never set reads as false, so a transition waiting for false passes this test
// from the start.
bool Animator::GetBool(const std::string& name) const {
    auto found = m_bools.find(name);
    return found != m_bools.end() && found->second;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return m_state >= 0 ? states[static_cast<std::size_t>(m_state)].name : none;
}

// The clip time is not wrapped or capped, so the result can pass 1: a looping clip of length 2 at
// time 5 gives 2.5, halfway through its third pass. A clip without length reads as 1.
float Animator::normalizedTime() const {
    if (m_state < 0) {
        return 0.0f;
    }
    const float length = m_lengths[static_cast<std::size_t>(m_state)];
    return length > 0.0f ? m_time / length : 1.0f;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A positive length on the state wins; otherwise the clip lasts until its latest track ends.
// Tracks at 0.5 for 1 s and at 1.2 for 0 s give 1.5.
float Animator::LengthOf(const AnimatorState& state) const {
    if (state.length > 0.0f) {
        return state.length;
    }
    float end = 0.0f;
    for (const AnimatorTrack& track : state.tracks) {
        end = std::max(end, track.start + std::max(track.duration, 0.0f));
    }
    return end;
}

void Animator::Prepare() {
    // Only the counts are compared. A state or transition edited in place goes unnoticed here and
    // needs Rebuild.
    if (m_prepared && m_lengths.size() == states.size() && m_transitionTargets.size() == transitions.size()) {
        return;
    }
    if (m_prepared) {
        // Fields filled in code after the Animator woke (or changed since): start over.
        m_state = -1;
        m_bound.clear();
    }
    m_prepared = true;
    m_lengths.clear();
    for (const AnimatorState& state : states) {
        m_lengths.push_back(LengthOf(state));
        if (state.loop && m_lengths.back() <= 0.0f) {
            WarnOnce("loop:" + state.name,
                     "state '" + state.name + "' loops but lasts no time; it plays once");
        }
        for (const AnimatorTrack& track : state.tracks) {
            if (GameObject* target = ResolveTarget(track)) {
                // Scale, move and rotate tracks are relative to the rest pose, so it is taken
                // before this Animator first moves the target. A later Prepare finds the stored
                // pose and keeps it, even in the middle of a clip.
                if (track.kind != AnimatorTrackKind::Fade && track.kind != AnimatorTrackKind::Active &&
                    track.kind != AnimatorTrackKind::Event) {
                    RestOf(*target);
                }
            }
        }
    }
    m_transitionTargets.clear();
    for (const AnimatorTransition& transition : transitions) {
        const int target = FindState(transition.to);
        if (target < 0) {
            WarnOnce("to:" + transition.to, "a transition goes to the unknown state '" + transition.to + "'");
        }
        if (!transition.FromAny() && FindState(transition.from) < 0) {
            WarnOnce("from:" + transition.from,
                     "a transition leaves the unknown state '" + transition.from + "'");
        }
        if (transition.FromAny() && transition.OnClipEnd()) {
            WarnOnce("any:" + transition.to, "a transition from any state to '" + transition.to +
                                                 "' has no trigger or bool; it is never taken");
        }
        // An unknown target is pushed as -1 to keep the indices in line with `transitions`;
        // TakeTransition skips it.
        m_transitionTargets.push_back(target);
        if (!transition.trigger.empty()) {
            m_known.insert(transition.trigger);
        }
        if (!transition.boolName.empty()) {
            m_known.insert(transition.boolName);
        }
    }
}

void Animator::Awake() {
    Prepare();
}

// Clearing m_prepared gets past the count check in Prepare, which then does not reset the state
// itself, so that is done here. Rest poses and pending triggers are kept.
void Animator::Rebuild() {
    m_prepared = false;
    m_state = -1;
    m_bound.clear();
    Prepare();
    EnterDefault();
}

void Animator::OnEnable() {
    Prepare();
    EnterDefault();
}

// Does nothing while a state is current, so enabling the component again keeps the state and its
// clip time.
void Animator::EnterDefault() {
    if (m_state >= 0 || states.empty()) {
        return;
    }
    int first = 0;
    if (!defaultState.empty()) {
        first = FindState(defaultState);
        if (first < 0) {
            WarnOnce("default", "no state '" + defaultState + "'; starting in '" + states.front().name + "'");
            first = 0;
        }
    }
    Enter(first);
    // Applies the pose at time 0 at once instead of leaving the old one until the next Update.
    Sample();
}

void Animator::Play(const std::string& stateName) {
    Prepare();
    const int state = FindState(stateName);
    if (state < 0) {
        WarnOnce("play:" + stateName, "no state '" + stateName + "' to play");
        return;
    }
    // Playing the current state restarts it from time 0.
    Enter(state);
    Sample();
}

void Animator::Update() {
    Prepare();
    EnterDefault();
    if (m_state < 0) {
        return;
    }
    const Time& time = engine().time();
    const float dt = unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
    // Transitions are judged on the time of the previous sample. A clip of length 1 that goes from
    // 0.98 to 1.01 therefore shows its end pose first and is left on the next Update. A state
    // entered here is first sampled at dt, not at 0.
    TakeTransition();
    m_time += dt;
    Sample();
}

void Animator::TakeTransition() {
    const float length = m_lengths[static_cast<std::size_t>(m_state)];
    // Any-state transitions first, then those of the current state.
    for (int group = 0; group < 2; ++group) {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& transition = transitions[i];
            const int target = m_transitionTargets[i];
            // Group 0 admits only any-state transitions and group 1 only named ones; within a
            // group, list order decides.
            if (target < 0 || transition.FromAny() != (group == 0)) {
                continue;
            }
            if (group == 1 && transition.from != states[static_cast<std::size_t>(m_state)].name) {
                continue;
            }
            if (transition.OnClipEnd()) {
                // A looping state's time also runs past its length, so an end transition leaves it
                // after the first pass.
                if (transition.FromAny() || m_time < length - kEndSlack || target == m_state) {
                    continue;
                }
            } else {
                // When a transition names both a trigger and a bool, both must hold.
                if (!transition.trigger.empty() && !m_triggers.count(transition.trigger)) {
                    continue;
                }
                if (!transition.boolName.empty() && GetBool(transition.boolName) != transition.value) {
                    continue;
                }
                // A bool stays true after use, so a bool-only transition into the current state
                // would restart the clip on every Update. A trigger is used up and may do so.
                if (transition.trigger.empty() && target == m_state) {
                    continue;
                }
            }
            // Only the transition taken uses up its trigger; one held back by its bool leaves the
            // trigger pending.
            if (!transition.trigger.empty()) {
                m_triggers.erase(transition.trigger);
            }
            Enter(target);
            return;
        }
    }
}

GameObject* Animator::ResolveTarget(const AnimatorTrack& track) const {
    if (track.target.empty() || track.target == ".") {
        return &gameObject();
    }
    return gameObject().FindChild(track.target);
}

// Returns the stored pose, or records the object's present one on first sight. The reference
// points into m_rest, so use it before the next call, which may add or erase poses.
Animator::RestPose& Animator::RestOf(GameObject& object) {
    for (RestPose& rest : m_rest) {
        if (rest.object == &object && !rest.lifetime.expired()) {
            return rest;
        }
    }
    // Forget poses of objects that have gone, so a new object at a reused address starts afresh.
    std::erase_if(m_rest, [](const RestPose& rest) { return rest.lifetime.expired(); });
    const Transform& transform = object.transform();
    m_rest.push_back({object.lifetime(), &object, transform.localPosition(), transform.localScale(),
                      transform.localRotation()});
    return m_rest.back();
}

void Animator::Enter(int state) {
    m_state = state;
    m_time = 0.0f;
    m_settled = false;
    // Tells a Sample still on the call stack that its state and bindings have been replaced.
    ++m_epoch;
    m_bound.assign(states[static_cast<std::size_t>(state)].tracks.size(), Bound{});
    for (std::size_t i = 0; i < m_bound.size(); ++i) {
        Bind(i);
    }
}

void Animator::Bind(std::size_t index) {
    const AnimatorState& state = states[static_cast<std::size_t>(m_state)];
    const AnimatorTrack& track = state.tracks[index];
    Bound& bound = m_bound[index];
    if (track.kind == AnimatorTrackKind::Event) {
        return;
    }
    GameObject* target = ResolveTarget(track);
    if (!target) {
        WarnOnce("target:" + track.target, "no child '" + track.target + "' for a " +
                                               std::string(AnimatorTrackKindName(track.kind)) +
                                               " track of state '" + state.name + "'");
        return;
    }
    // The lifetime is kept beside the pointer because the object may be destroyed while the clip
    // runs. A target that was not found leaves the pointer null, and ApplyTrack skips the track.
    bound.object = target;
    bound.lifetime = target->lifetime();
    if (track.kind != AnimatorTrackKind::Fade) {
        return;
    }
    std::vector<AlphaTarget*> alphas = target->GetComponents<AlphaTarget>();
    // The children fade only when the target itself has nothing that can.
    if (alphas.empty()) {
        alphas = target->GetComponentsInChildren<AlphaTarget>(true);
    }
    if (alphas.empty()) {
        WarnOnce("alpha:" + target->Path(), "nothing on '" + target->Path() + "' can fade (no AlphaTarget)");
    }
    for (AlphaTarget* alpha : alphas) {
        // Every AlphaTarget found through GetComponents is a component.
        auto* component = dynamic_cast<Component*>(alpha);
        // An empty weak_ptr counts as expired, so an entry that is no component would be skipped
        // by the fade.
        bound.alphas.emplace_back(alpha, component ? component->lifetime() : std::weak_ptr<void>());
    }
}

void Animator::Sample() {
    if (m_state < 0 || m_settled) {
        return;
    }
    const AnimatorState& state = states[static_cast<std::size_t>(m_state)];
    const float length = m_lengths[static_cast<std::size_t>(m_state)];
    const bool loops = state.loop && length > 0.0f;
    const bool ended = !loops && m_time >= length - kEndSlack;
    int pass = 0;
    // An ended clip is sampled at exactly its length, so tracks reach their final value even when
    // the summed frame times fall just short.
    float clipTime = ended ? length : std::min(m_time, length);
    if (loops) {
        // With length 2 and time 5, this gives pass 2 and clip time 1.
        pass = static_cast<int>(std::floor(m_time / length));
        clipTime = m_time - static_cast<float>(pass) * length;
    }
    const int epoch = m_epoch;
    for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        ApplyTrack(i, clipTime, pass);
        // An event may have called Play, which enters another state and samples it; going on would
        // apply the old state's indices to the new bindings.
        if (m_epoch != epoch) {
            return;
        }
    }
    if (ended) {
        // The end pose has been written, so later samples return early and other code can move the
        // objects without being overwritten.
        m_settled = true;
    }
}

void Animator::ApplyTrack(std::size_t index, float clipTime, int pass) {
    const AnimatorState& state = states[static_cast<std::size_t>(m_state)];
    const AnimatorTrack& track = state.tracks[index];
    Bound& bound = m_bound[index];
    if (clipTime < track.start) {
        return;
    }
    // True on the first sample at or after the track's start in each pass. Events fire on it, and
    // start values are read again, so a looping track without `from` starts from wherever the
    // object then is.
    const bool begins = bound.pass != pass;
    bound.pass = pass;
    if (track.kind == AnimatorTrackKind::Event) {
        if (begins) {
            // The call may enter another state and reassign m_bound, so `bound` must not be used
            // after it.
            track.call.Invoke();
        }
        return;
    }
    if (!bound.object || bound.lifetime.expired()) {
        return;
    }
    GameObject& object = *bound.object;
    const float length = m_lengths[static_cast<std::size_t>(m_state)];
    // A track without a duration runs to the end of the clip: start 0.5 in a clip of length 2
    // gives 1.5. If nothing is left, u is 1 and the track jumps to its target.
    const float duration = track.duration > 0.0f ? track.duration : length - track.start;
    const float u = duration > 0.0f ? std::clamp((clipTime - track.start) / duration, 0.0f, 1.0f) : 1.0f;
    switch (track.kind) {
    case AnimatorTrackKind::Fade: {
        if (begins) {
            // The first living target supplies the start value for all of them; 1 stands in when
            // none is left.
            float current = 1.0f;
            for (const auto& [alpha, life] : bound.alphas) {
                if (!life.expired()) {
                    current = alpha->GetAlpha();
                    break;
                }
            }
            bound.from = track.hasFrom ? track.from : Vector3(current);
        }
        const float value = glm::mix(bound.from.x, track.to.x, Evaluate(track.ease, u));
        for (const auto& [alpha, life] : bound.alphas) {
            if (!life.expired()) {
                alpha->SetAlpha(value);
            }
        }
        break;
    }
    case AnimatorTrackKind::Scale:
    case AnimatorTrackKind::Pulse: {
        const RestPose& rest = RestOf(object);
        if (begins) {
            bound.from = track.hasFrom ? track.from : FactorOf(object.transform().localScale(), rest.scale);
        }
        float e = Evaluate(track.ease, u);
        if (track.kind == AnimatorTrackKind::Pulse) {
            // Runs the ease forward, then back: u of 0.25 and 0.75 both evaluate it at 0.5, and u
            // of 1 returns to the start value.
            e = u < 0.5f ? Evaluate(track.ease, 2.0f * u) : Evaluate(track.ease, 2.0f - 2.0f * u);
        }
        // `to` is a factor, not an absolute scale: resting at 2 with a target of 1.5 ends at 3.
        object.transform().SetLocalScale(rest.scale * glm::mix(bound.from, track.to, e));
        break;
    }
    case AnimatorTrackKind::Move: {
        const RestPose& rest = RestOf(object);
        if (begins) {
            // Start and target are offsets from the rest position, so the same clip works wherever
            // the object was placed.
            bound.from = track.hasFrom ? track.from : object.transform().localPosition() - rest.position;
        }
        object.transform().SetLocalPosition(rest.position +
                                            glm::mix(bound.from, track.to, Evaluate(track.ease, u)));
        break;
    }
    case AnimatorTrackKind::Rotate: {
        const RestPose& rest = RestOf(object);
        if (begins) {
            if (track.hasFrom) {
                bound.from = track.from;
            } else {
                // The pose it is in, read as the angles nearest the target: a tilt of -8 degrees reads as 352,
                // and turning from 352 to 8 would swing the object almost a whole turn the long way round.
                const Vector3 now =
                    EulerFromQuaternion(glm::inverse(rest.rotation) * object.transform().localRotation());
                for (int axis = 0; axis < 3; ++axis) {
                    // For a target of 8 and a reading of 352 the difference is -16, so the turn
                    // starts at -8.
                    bound.from[axis] = track.to[axis] + DeltaAngle(track.to[axis], now[axis]);
                }
            }
        }
        // Blending angles instead of quaternions lets a track from 0 to 360 make a full turn.
        const Vector3 degrees = glm::mix(bound.from, track.to, Evaluate(track.ease, u));
        object.transform().SetLocalRotation(rest.rotation * QuaternionFromEuler(degrees));
        break;
    }
    case AnimatorTrackKind::Active:
        // Applied once per pass, so a change made by other code later in the pass stands.
        if (begins && object.activeSelf() != track.active) {
            object.SetActive(track.active);
        }
        break;
    case AnimatorTrackKind::Event:
        break;
    }
}

} // namespace engine
