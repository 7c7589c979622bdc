#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/state/SaveData.h"

#include <string>

namespace game {

/// The save store: owns the one progress record and writes it to the save file in the player's data folder.
/// The first store created survives scene loads; every creation (the first, or a scene holding a store loaded
/// again) reloads the record from the file, dropping changes not yet saved.
class DataStore : public engine::Component {
public:
    /// The one progress record; every component reads and changes it in place, then calls Save().
    static SaveData saveData;
    /// The store that survives scene loads; null until the first is created.
    static DataStore* Instance;
    /// The save file's name in the data folder.
    static const std::string identifier;

    static void Describe(engine::TypeBuilder<DataStore>& type);

    /// Replaces saveData with the file's record, or the default record when the file is missing or
    /// unreadable.
    static void Load();
    /// Writes saveData to the file, replacing it. False (logged) when it cannot be written; saveData stays
    /// valid and the old file stays. Also false before any store was created, as there is no data folder yet.
    static bool Save();
    /// The one-time message for the player when the save file could not be read and was kept aside (or
    /// left in place, unwritten); empty otherwise. Taking it clears it.
    static std::string TakePlayerNotice();

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Registers the state subsystem's component types by the names scene files use.
void RegisterStateComponents(engine::ComponentRegistry& registry);

} // namespace game
