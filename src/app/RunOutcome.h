#pragma once

#include "engine/core/Subsystem.h"

#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace app {

/// Watches a level run for its end and reports it once: "level Complete" or "level Failed" when the finish
/// panel says so, the tutorial's closing panel, or the crash panel that was shown. Then it asks the
/// application to quit.
class RunOutcome : public engine::Subsystem {
public:
    RunOutcome(engine::Engine& engine, std::ostream& out);
    void FrameEnd() override;
    const std::string& outcome() const { return m_outcome; }

private:
    engine::Engine& m_engine;
    std::ostream& m_out;
    std::string m_outcome;
};

}
