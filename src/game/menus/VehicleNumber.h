#pragma once

#include <string_view>

namespace game {

/// A vehicle number read from the preference store, made safe to index the four vehicles with: a value
/// outside 0-3 becomes 0 (the main bike, always owned), with a log line naming `reader`.
int ClampVehicleNumber(int vehicle, std::string_view reader);

}
