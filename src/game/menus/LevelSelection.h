#pragma once

#include "engine/core/Engine.h"
#include "game/menus/LevelTables.h"

namespace game {

/// The level map. Carries the level tables as class-wide constants.
class LevelSelection : public engine::Component, public LevelTables {};

}
