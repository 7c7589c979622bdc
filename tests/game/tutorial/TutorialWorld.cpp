#include "TutorialWorld.h"

#include "engine/physics/Collider.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"

namespace tutorial_tests {

void TutorialWorld::StartAfterCountdown() {
    LoadScene(kTutorialScene);
    const bool started = StepUntil([&] { return Prompt() == "Hold Button to Accelerate"; }, 6.0);
    if (!started) {
        throw std::runtime_error("the countdown did not end");
    }
}

std::string TutorialWorld::Prompt() {
    game::Tutorial& t = tutorial();
    return t.TutorialTips ? t.TutorialTips->GetText() : std::string("<no prompt line>");
}

bool TutorialWorld::Shown(const std::string& path) {
    engine::GameObject* object = engine->Find(path);
    return object && object->activeInHierarchy();
}

bool TutorialWorld::Unlocked(const std::string& button) {
    auto* events = Object("RideControls/" + button).GetComponent<engine::ui::PointerEvents>();
    return events && events->enabled();
}

void TutorialWorld::EnterZone(const std::string& zonePath) {
    auto& body = ComponentOf<game::BodyTrigger>("Bike/Rider/Torso");
    auto* zone = Object(zonePath).GetComponent<engine::Collider>();
    if (!zone) {
        throw std::runtime_error("'" + zonePath + "' has no collider");
    }
    body.OnTriggerEnter(*zone);
}

const char* ToString(Ending ending) {
    switch (ending) {
        case Ending::Passed: return "passed";
        case Ending::NoFlipAtBrakeZone: return "no flip at the brake zone";
        case Ending::OverWithoutFlip: return "over without a flip";
        case Ending::Crashed: return "crashed";
        case Ending::Stuck: return "stuck";
    }
    return "?";
}

}
