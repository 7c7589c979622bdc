#pragma once

// Scene-data forms of the daily rewards' plain structs: JSON objects of text and number members.

#include "engine/core/FieldTraits.h"
#include "engine/core/LoadContext.h"
#include "game/rewards/CloudClockQuery.h"

#include <cstdint>
#include <string>

namespace game {

/// One day of the list, set in the scene.
struct Reward {
    /// the reward's name, such as a currency name
    std::string unit;
    std::int32_t reward = 0;
    /// the picture's sprite name
    std::string sprite;
};

} // namespace game

namespace engine {

namespace detail {
template <class T>
bool ReadMember(T& out, const DataNode& node, const char* member, LoadContext& ctx) {
    if (!node.Has(member)) {
        return true;
    }
    LoadContext::Scope scope(ctx, member);
    return FieldTraits<T>::Read(out, node.Get(member), ctx);
}
} // namespace detail

template <>
struct FieldTraits<game::Reward> {
    static bool Read(game::Reward& out, const DataNode& node, LoadContext& ctx) {
        if (!node.IsObject()) {
            ctx.Error("expected a reward {unit, reward, sprite}, found " + node.Dump());
            return false;
        }
        bool ok = detail::ReadMember(out.unit, node, "unit", ctx);
        ok = detail::ReadMember(out.reward, node, "reward", ctx) && ok;
        return detail::ReadMember(out.sprite, node, "sprite", ctx) && ok;
    }
    static void Copy(game::Reward& dst, const game::Reward& src, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<game::rewards::CloudClockService> {
    static bool Read(game::rewards::CloudClockService& out, const DataNode& node, LoadContext& ctx) {
        if (!node.IsObject()) {
            ctx.Error("expected a time service {name, url, timeFormat}, found " + node.Dump());
            return false;
        }
        bool ok = detail::ReadMember(out.name, node, "name", ctx);
        ok = detail::ReadMember(out.url, node, "url", ctx) && ok;
        return detail::ReadMember(out.timeFormat, node, "timeFormat", ctx) && ok;
    }
    static void Copy(game::rewards::CloudClockService& dst, const game::rewards::CloudClockService& src,
                     const CopyMap&) {
        dst = src;
    }
};

} // namespace engine
