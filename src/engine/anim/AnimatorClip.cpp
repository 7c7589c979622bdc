/*
 * Turns scene data into the tracks, states and transitions an Animator plays, and copies them
 * field by field. Each Read first insists on an object, then hands the keys to a shared loop that
 * reports unknown ones in place, and last checks what must be present. Errors go to the
 * LoadContext and reading carries on, so one load can report several mistakes; the returned bool
 * tells whether the whole element was good. A failed Read may leave its output partly filled.
 */
#include "engine/anim/AnimatorClip.h"

#include <array>
#include <functional>

namespace engine {

namespace {

// Indexed by the numeric value of AnimatorTrackKind, both when writing a name and when reading one
// back, so the order must match the enum. Fade is 0 and Event is 6; a kind added to the enum needs
// its name at the same position and a larger array size.
constexpr std::array<std::string_view, 7> kKindNames = {"Fade",   "Scale",  "Pulse", "Move",
                                                        "Rotate", "Active", "Event"};

// The common first check of the three Read functions. On false they return at once, before writing
// to their output.
bool ExpectObject(const DataNode& node, LoadContext& ctx, std::string_view what) {
    if (node.IsObject()) {
        return true;
    }
    ctx.Error("expected " + std::string(what) + " (an object), found " + node.Dump());
    return false;
}

/// Reads each key of an object with `readKey`, skipping `skip`; unknown keys are errors at their place.
bool ReadKeys(const DataNode& node, LoadContext& ctx, std::string_view skip,
              const std::function<std::optional<bool>(const std::string&, const DataNode&)>& readKey) {
    // Collects failures without leaving the loop, so keys after a bad one are still read and their
    // errors reported.
    bool ok = true;
    for (const std::string& key : node.Keys()) {
        if (key == skip) {
            continue;
        }
        // Lives for one pass of the loop, so that errors logged inside readKey, or for the unknown
        // key below, are placed under this key.
        LoadContext::Scope scope(ctx, key);
        std::optional<bool> read = readKey(key, node.Get(key));
        // The optional carries three answers: no value means the key is not known, false means it
        // is known but its value was bad, true means it was read. For false nothing is logged
        // here, as the reader of the value does that.
        if (!read) {
            ctx.Error("unknown key '" + key + "'");
            ok = false;
        } else {
            ok = *read && ok;
        }
    }
    return ok;
}

/// A number (the same on every axis) or an array of three numbers.
bool ReadValue(Vector3& out, const DataNode& node, LoadContext& ctx) {
    // A single number fills all three axes: 0.5 becomes (0.5, 0.5, 0.5). A Fade uses just x, so a
    // plain number suits it as well as a uniform scale.
    if (auto number = node.Number()) {
        out = Vector3(static_cast<float>(*number));
        return true;
    }
    // The size is checked first, so an array of two or four numbers gets the message below, which
    // names both accepted forms.
    if (node.IsArray() && node.Size() == 3) {
        return FieldTraits<Vector3>::Read(out, node, ctx);
    }
    ctx.Error("expected a number or an array of 3 numbers, found " + node.Dump());
    return false;
}

// End value of a track that gives no "to". Offsets and turns rest at 0, while opacity and scale
// factors rest at 1, so a Move with only "from" ends at the rest position and a Scale with only
// "from" ends at the rest scale.
Vector3 DefaultTo(AnimatorTrackKind kind) {
    return kind == AnimatorTrackKind::Move || kind == AnimatorTrackKind::Rotate ? Vector3(0.0f)
                                                                                : Vector3(1.0f);
}

} // namespace

// The cast to an unsigned index makes a negative value huge, so one comparison catches values on
// both sides of the table and yields "?".
std::string_view AnimatorTrackKindName(AnimatorTrackKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kKindNames.size() ? kKindNames[index] : std::string_view("?");
}

// Reads in two passes: the kind with its default end value, then the other keys in whatever order
// they come. Apart from kind and to, fields whose keys are absent keep what the caller's object
// already held.
bool FieldTraits<AnimatorTrack>::Read(AnimatorTrack& out, const DataNode& node, LoadContext& ctx) {
    if (!ExpectObject(node, ctx, "a track")) {
        return false;
    }
    // The kind decides the defaults of the other keys, so it is read first.
    bool kindOk = false;
    {
        LoadContext::Scope scope(ctx, "kind");
        const DataNode kindNode = node.Get("kind");
        if (auto name = kindNode.String()) {
            for (std::size_t i = 0; i < kKindNames.size(); ++i) {
                // The match is exact, including case: "Move" is index 3 and gives
                // AnimatorTrackKind::Move, while "move" is an error.
                if (kKindNames[i] == *name) {
                    out.kind = static_cast<AnimatorTrackKind>(i);
                    kindOk = true;
                }
            }
        }
        if (!kindOk) {
            ctx.Error("expected a track kind (Fade, Scale, Pulse, Move, Rotate, Active or Event), found " +
                      kindNode.Dump());
            // An Event track with no calls does nothing: the safe stand-in for a track of unknown kind.
            out.kind = AnimatorTrackKind::Event;
        }
    }
    // Has to come after the kind is settled and before the keys are read; set later, it would
    // overwrite a "to" given in the data.
    out.to = DefaultTo(out.kind);
    // "kind" is passed as the key to skip, since it was read above and would otherwise be reported
    // as unknown.
    const bool keysOk = ReadKeys(node, ctx, "kind",
                                 [&](const std::string& key, const DataNode& value) -> std::optional<bool> {
                                     if (key == "target") {
                                         return FieldTraits<std::string>::Read(out.target, value, ctx);
                                     }
                                     if (key == "start") {
                                         return FieldTraits<float>::Read(out.start, value, ctx);
                                     }
                                     if (key == "duration") {
                                         return FieldTraits<float>::Read(out.duration, value, ctx);
                                     }
                                     if (key == "from") {
                                         // hasFrom follows the result of the read, so after a bad
                                         // "from" the track counts as having no start value and
                                         // begins from the value the property has.
                                         out.hasFrom = ReadValue(out.from, value, ctx);
                                         return out.hasFrom;
                                     }
                                     if (key == "to") {
                                         return ReadValue(out.to, value, ctx);
                                     }
                                     if (key == "ease") {
                                         return FieldTraits<Ease>::Read(out.ease, value, ctx);
                                     }
                                     if (key == "active") {
                                         return FieldTraits<bool>::Read(out.active, value, ctx);
                                     }
                                     if (key == "call") {
                                         return FieldTraits<engine::Event>::Read(out.call, value, ctx);
                                     }
                                     return std::nullopt;
                                 });
    return kindOk && keysOk;
}

// Lists the fields by hand because the calls must go through the Event traits with the CopyMap. A
// field added to AnimatorTrack has to be added here too, or copies will keep their default for it.
void FieldTraits<AnimatorTrack>::Copy(AnimatorTrack& dst, const AnimatorTrack& src, const CopyMap& map) {
    dst.kind = src.kind;
    dst.target = src.target;
    dst.start = src.start;
    dst.duration = src.duration;
    dst.from = src.from;
    dst.hasFrom = src.hasFrom;
    dst.to = src.to;
    dst.ease = src.ease;
    dst.active = src.active;
    FieldTraits<engine::Event>::Copy(dst.call, src.call, map);
}

// The name is checked after the keys, so its place in the object does not matter, and a missing
// name fails just like an empty one. Tracks and other fields already read stay in the output.
bool FieldTraits<AnimatorState>::Read(AnimatorState& out, const DataNode& node, LoadContext& ctx) {
    if (!ExpectObject(node, ctx, "a state")) {
        return false;
    }
    bool ok =
        ReadKeys(node, ctx, {}, [&](const std::string& key, const DataNode& value) -> std::optional<bool> {
            if (key == "name") {
                return FieldTraits<std::string>::Read(out.name, value, ctx);
            }
            if (key == "length") {
                return FieldTraits<float>::Read(out.length, value, ctx);
            }
            if (key == "loop") {
                return FieldTraits<bool>::Read(out.loop, value, ctx);
            }
            if (key == "tracks") {
                return FieldTraits<std::vector<AnimatorTrack>>::Read(out.tracks, value, ctx);
            }
            return std::nullopt;
        });
    if (out.name.empty()) {
        ctx.Error("a state needs a name");
        ok = false;
    }
    return ok;
}

// Tracks are copied through the vector traits rather than assigned, so that the map reaches the
// calls inside them.
void FieldTraits<AnimatorState>::Copy(AnimatorState& dst, const AnimatorState& src, const CopyMap& map) {
    dst.name = src.name;
    dst.length = src.length;
    dst.loop = src.loop;
    FieldTraits<std::vector<AnimatorTrack>>::Copy(dst.tracks, src.tracks, map);
}

// Only "to" is required. With neither "trigger" nor "bool" the transition is valid and waits for
// the end of the clip, and without "from" it applies to every state. Whether the named states
// exist is not checked here.
bool FieldTraits<AnimatorTransition>::Read(AnimatorTransition& out, const DataNode& node, LoadContext& ctx) {
    if (!ExpectObject(node, ctx, "a transition")) {
        return false;
    }
    bool ok =
        ReadKeys(node, ctx, {}, [&](const std::string& key, const DataNode& value) -> std::optional<bool> {
            if (key == "from") {
                return FieldTraits<std::string>::Read(out.from, value, ctx);
            }
            if (key == "to") {
                return FieldTraits<std::string>::Read(out.to, value, ctx);
            }
            if (key == "trigger") {
                return FieldTraits<std::string>::Read(out.trigger, value, ctx);
            }
            // The data key is "bool", a C++ keyword, so the field has another name.
            if (key == "bool") {
                return FieldTraits<std::string>::Read(out.boolName, value, ctx);
            }
            if (key == "value") {
                return FieldTraits<bool>::Read(out.value, value, ctx);
            }
            return std::nullopt;
        });
    if (out.to.empty()) {
        ctx.Error("a transition needs a state to go to");
        ok = false;
    }
    return ok;
}

// A transition holds just strings and a flag, with nothing for the map to redirect, so plain
// assignment is enough and picks up new fields by itself.
void FieldTraits<AnimatorTransition>::Copy(AnimatorTransition& dst, const AnimatorTransition& src,
                                           const CopyMap&) {
    dst = src;
}

} // namespace engine
