/*
 * Range check for a stored vehicle number: 3 passes unchanged, while 4 or -1 is logged and becomes
 * 0.
 */
#include "game/menus/VehicleNumber.h"

#include "engine/core/Log.h"

#include <string>

namespace game {

int ClampVehicleNumber(int vehicle, std::string_view reader) {
    if (vehicle >= 0 && vehicle <= 3) {
        return vehicle;
    }
    engine::Log::Warning(std::string(reader) + ": \"CurrentVehicle\" " + std::to_string(vehicle) +
                         " is no vehicle; the main bike (0) is used");
    return 0;
}

}
