#pragma once

namespace testing_support {

/// The class-wide state of the game as at program start: the run's (game::ResetRunState) and the player's
/// record in memory. Every fixture starts and ends with it, so no test inherits another's run.
void ResetClassWideState();

}
