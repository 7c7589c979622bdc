/*
 * Turns the stored vehicle choice into one the player may ride. RideVehicle checks the number's
 * range, then asks OwnsVehicle about the record, and falls back to 0 with a warning if either
 * check fails. The preference itself is left unchanged, so the fallback is worked out and logged
 * again at each call.
 */
#include "game/run/RideVehicle.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveData.h"

#include <string>

namespace game {

bool OwnsVehicle(const SaveData& record, int vehicle) {
    switch (vehicle) {
        case 0:
            return true;
        case 1:
            return record.isVespaUnLock;
        case 2:
            return record.isGhostRiderUnlock;
        case 3:
            return record.isBatmanUnlock;
        default:
            return false;
    }
}

int RideVehicle(engine::Preferences& preferences, const SaveData& record, std::string_view reader) {
    const int stored = preferences.GetInt(prefs::kCurrentVehicle, 0);
    if (stored < 0 || stored > 3) {
        engine::Log::Warning(std::string(reader) + ": \"CurrentVehicle\" " + std::to_string(stored) +
                             " is no vehicle; the main bike (0) is ridden");
        return 0;
    }
    // A stored 2 without isGhostRiderUnlock gives 0 here; a stored 0 always passes, so the
    // fallback is itself a valid answer.
    if (!OwnsVehicle(record, stored)) {
        engine::Log::Warning(std::string(reader) + ": vehicle " + std::to_string(stored) +
                             " is not owned; the main bike (0) is ridden");
        return 0;
    }
    return stored;
}

int RideVehicle(engine::Preferences& preferences, std::string_view reader) {
    return RideVehicle(preferences, DataStore::saveData, reader);
}

}
