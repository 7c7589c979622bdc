#pragma once

#include <string_view>

namespace game {

/// A level number read from the preference store, made safe to index the level tables with: a value outside
/// 1-15 becomes the nearest valid one, with a log line naming `reader`.
int ClampLevelNumber(int level, std::string_view reader);

}
