#pragma once

// The clips, states and transitions an Animator plays, as scene data declares them:
//
//   "states": [{"name": "FadeIn", "length": 0.5, "loop": false,
//               "tracks": [{"kind": "Fade", "target": "Cover", "from": 0, "to": 1, "ease": "OutQuad"}]}],
//   "transitions": [{"from": "Any", "to": "FadeIn", "trigger": "Fade"},
//                   {"from": "Idle", "to": "Pulse", "bool": "Play", "value": true},
//                   {"from": "FadeIn", "to": "Shown"}]
//
// A transition with neither trigger nor bool is taken when its state's clip has played to its end.

#include "engine/anim/Easing.h"
#include "engine/core/Event.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatorTrackKind {
    /// Opacity of the AlphaTargets on the target (or, when it has none, below it): from.x → to.x.
    Fade,
    /// Local scale as a factor of the rest scale: from → to.
    Scale,
    /// Local scale factor from → to and back to from over the track's duration.
    Pulse,
    /// Local position as an offset from the rest position, in the parent's units: from → to.
    Move,
    /// Local rotation as Euler angles in degrees turned from the rest rotation: from → to, the long way
    /// if asked (0 → 360 is a whole turn, as a spinning wheel wants).
    Rotate,
    /// Sets the target's active flag to `active` when the track begins.
    Active,
    /// Makes the calls of `call` when the track begins.
    Event,
};

/// One animated property of one object over part of a clip.
struct AnimatorTrack {
    AnimatorTrackKind kind = AnimatorTrackKind::Fade;
    /// Path of a child of the Animator's object ("Panel/Cover"); empty or "." for the object itself.
    std::string target;
    /// Seconds into the clip at which the track begins.
    float start = 0.0f;
    /// Seconds the track takes; 0 or less means until the clip's end.
    float duration = 0.0f;
    /// Start value; when absent (`hasFrom` false) the track starts from the value the property has.
    /// Scene data gives a number (for Fade, or the same factor on every axis) or an array of three.
    Vector3 from{0.0f};
    bool hasFrom = false;
    /// End value; defaults: Fade 1, Scale and Pulse 1 (the rest scale), Move and Rotate 0 (the rest pose).
    Vector3 to{1.0f};
    Ease ease = Ease::Linear;
    /// Active tracks: the flag to set.
    bool active = true;
    /// Event tracks: the calls to make.
    engine::Event call;
};

/// A named state: the clip the Animator plays while in it.
struct AnimatorState {
    std::string name;
    /// Seconds of the clip; 0 or less means the end of its last track.
    float length = 0.0f;
    /// Plays again from the start at its end; a looping clip never finishes.
    bool loop = false;
    std::vector<AnimatorTrack> tracks;
};

/// A move from one state (or from any) to another when its conditions hold.
struct AnimatorTransition {
    /// Name of the state it leaves; empty or "Any" for every state.
    std::string from;
    std::string to;
    /// Trigger parameter that must be set; it is consumed when the transition is taken. Empty for none.
    std::string trigger;
    /// Bool parameter that must equal `value`. Empty for none.
    std::string boolName;
    bool value = true;

    bool FromAny() const { return from.empty() || from == "Any"; }
    /// Neither trigger nor bool: taken when the `from` state's clip has reached its end.
    bool OnClipEnd() const { return trigger.empty() && boolName.empty(); }
};

std::string_view AnimatorTrackKindName(AnimatorTrackKind kind);

template <> struct FieldTraits<AnimatorTrack> {
    static bool Read(AnimatorTrack& out, const DataNode& node, LoadContext& ctx);
    static void Copy(AnimatorTrack& dst, const AnimatorTrack& src, const CopyMap& map);
};

template <> struct FieldTraits<AnimatorState> {
    static bool Read(AnimatorState& out, const DataNode& node, LoadContext& ctx);
    static void Copy(AnimatorState& dst, const AnimatorState& src, const CopyMap& map);
};

template <> struct FieldTraits<AnimatorTransition> {
    static bool Read(AnimatorTransition& out, const DataNode& node, LoadContext& ctx);
    static void Copy(AnimatorTransition& dst, const AnimatorTransition& src, const CopyMap& map);
};

} // namespace engine
