#pragma once

#include <string_view>

namespace engine {
class Preferences;
}

namespace game {
struct SaveData;

/// The vehicle a level runs with, read the one way every part of a run reads it (spawn, jump, finish
/// verdict, the map's drive): "CurrentVehicle" when it names a vehicle 0-3 that `record` owns, else the
/// main bike (0), which is always owned. The showroom stores every vehicle it shows, bought or not, so the
/// stored value alone never decides what is ridden. A fallback is logged with `reader`.
int RideVehicle(engine::Preferences& preferences, const SaveData& record, std::string_view reader);

/// RideVehicle against the player's record in memory (DataStore::saveData).
int RideVehicle(engine::Preferences& preferences, std::string_view reader);

/// Vehicle 0 is always owned; 1-3 by their flags in the record; nothing else.
bool OwnsVehicle(const SaveData& record, int vehicle);

}
