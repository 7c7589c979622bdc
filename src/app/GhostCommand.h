#pragma once

#include "app/CommandLine.h"

#include <ostream>

namespace app {

/// `--export-ghost` and `--import-ghost`: prints one line saying what was done or why it was refused, and
/// returns the exit status (0 done, 1 refused). A refusal changes nothing in the data folder.
int RunGhostCommand(const Options& options, std::ostream& out);

} // namespace app
