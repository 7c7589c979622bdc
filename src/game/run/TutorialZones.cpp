/*
 * Matches the zone's name against a fixed table of Tutorial member functions and calls the one
 * found. The tutorial is looked up only after a match, so other zones cost no search.
 */
#include "game/run/TutorialZones.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/run/FindTagged.h"
#include "game/run/Tutorial.h"

namespace game {

void FireTutorialZone(engine::Engine& engine, engine::GameObject& zone) {
    using Step = void (Tutorial::*)();
    struct Entry {
        const char* name;
        Step step;
    };
    static constexpr Entry kZones[] = {
        {"AccelerateTrigger", &Tutorial::AccelerateTriggerFn},
        {"JumpTrigger", &Tutorial::JumpTriggerFn},
        {"BreakTrigger", &Tutorial::BreakTriggerFn},
        {"FlipTrigger", &Tutorial::FlipTriggerFn},
    };
    for (const Entry& entry : kZones) {
        if (zone.name() != entry.name) {
            continue;
        }
        Tutorial* tutorial = FindTagged<Tutorial>(engine, "Canvas");
        if (!tutorial) {
            return;
        }
        // Disabled before the step runs, so the zone is already spent when the game freezes. A
        // zone without a box collider still runs its step.
        if (auto* box = zone.GetComponent<engine::BoxCollider>()) {
            box->SetEnabled(false);
        }
        (tutorial->*entry.step)();
        return;
    }
}

}
