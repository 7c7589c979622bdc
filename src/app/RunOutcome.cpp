#include "app/RunOutcome.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"

#include <ostream>

namespace app {

RunOutcome::RunOutcome(engine::Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

void RunOutcome::FrameEnd() {
    if (!m_outcome.empty()) {
        return;
    }
    if (game::BodyTrigger::finish) {
        auto* manager = game::FindTagged<game::GameManage>(m_engine, "Canvas");
        const std::string said = manager && manager->LevelDetails ? manager->LevelDetails->text : "";
        if (said == "level Complete" || said == "level Failed") {
            m_outcome = said;
        }
    } else if (auto* flow = game::FindTagged<game::SceneLoad>(m_engine, "Canvas")) {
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
