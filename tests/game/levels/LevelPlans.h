#pragma once

#include "RidingBot.h"

namespace levels {

/// How the bot rides each course: where it flips (the zone starts just before the lip of the jump made for
/// it). Kept with the courses of tools/make-levels: moving a jump there moves its zone here.
inline BotPlan PlanFor(int level) {
    BotPlan plan;
    switch (level) {
    case 1:
        plan.flips.push_back({{261.0f, 285.0f}, 260.0f}); // the wooden kicker over the pond
        break;
    case 2:
        plan.flips.push_back({{265.0f, 292.0f}, 260.0f}); // the stunt table, for the bonus stars
        break;
    case 3:
        plan.flips.push_back({{288.0f, 310.0f}, 260.0f}); // the jump over the spike chasm
        break;
    default:
        break;
    }
    return plan;
}

} // namespace levels
