/*
 * Polls the scene's UI in FrameEnd until it can name how the run ended. The finish flag comes
 * first, then the tutorial's closing panels, then the crash panels, each looked up through the tag
 * "Canvas". The first result found is stored, printed and followed by a request to quit, and a
 * stored result ends the polling.
 */
#include "app/RunOutcome.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/run/Tutorial.h"

#include <ostream>

namespace app {

namespace {

/// The tutorial's end, once one of its closing panels shows.
std::string TutorialOutcome(const game::Tutorial& tutorial) {
    auto shown = [](const engine::GameObject* panel) { return panel && panel->activeInHierarchy(); };
    if (shown(tutorial.Win)) {
        return "tutorial passed";
    }
    if (shown(tutorial.FlipFailed)) {
        return "tutorial failed: no flip at the brake zone";
    }
    if (shown(tutorial.Over)) {
        return "tutorial over: no flip";
    }
    return "";
}

}

RunOutcome::RunOutcome(engine::Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

void RunOutcome::FrameEnd() {
    if (!m_outcome.empty()) {
        return;
    }
    // With finish set, the other panels are not consulted. While the text is neither of the two
    // results the outcome stays empty, and the next call looks again.
    if (game::BodyTrigger::finish) {
        auto* manager = game::FindTagged<game::GameManage>(m_engine, "Canvas");
        const std::string said = manager && manager->LevelDetails ? manager->LevelDetails->text : "";
        if (said == "level Complete" || said == "level Failed") {
            m_outcome = said;
        }
    } else if (auto* tutorial = game::FindTagged<game::Tutorial>(m_engine, "Canvas"); tutorial && !TutorialOutcome(*tutorial).empty()) {
        m_outcome = TutorialOutcome(*tutorial);
    } else if (auto* flow = game::FindTagged<game::SceneLoad>(m_engine, "Canvas")) {
        // Retry is tested first, so it names the outcome when both panels are active.
        if (flow->Retry && flow->Retry->activeInHierarchy()) {
            m_outcome = "crash: retry panel shown";
        } else if (flow->Over && flow->Over->activeInHierarchy()) {
            m_outcome = "crash: game over panel shown";
        }
    }
    if (!m_outcome.empty()) {
        m_out << m_outcome << std::endl;
        m_engine.application().Quit();
    }
}

}
