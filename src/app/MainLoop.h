#pragma once

#include "app/CommandLine.h"

namespace app {

/// Builds the engine for the command line's options, runs frames until the player quits or a stop flag
/// is reached, and shuts down. Returns the process's exit code.
int RunGame(const Options& options);

}
