#pragma once

namespace game {

/// Puts the run's class-wide state back as it is when the program starts: the vehicle's run flags
/// (`crash`, `crashed`, `GameStart`, `isControllable`), `BodyTrigger::finish`, the run clock, `Stars` and
/// `Flips`, `SceneLoad::quickMap` and the last checkpoint gate. These outlive scenes by design; a new game
/// (and every test that starts one) begins from here.
void ResetRunState();

}
