#include "game/state/DataStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <memory>

namespace game {
namespace {

// The file of the data folder that the last created store runs in; Save and Load are static and take no
// folder.
std::unique_ptr<SaveStore>& Store() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

void UseFile(const std::filesystem::path& file) {
    if (!Store() || Store()->file() != file) {
        Store() = std::make_unique<SaveStore>(file);
    }
}

} // namespace

SaveData DataStore::saveData;
DataStore* DataStore::Instance = nullptr;
const std::string DataStore::identifier = "Models.bin";

void DataStore::Describe(engine::TypeBuilder<DataStore>& /*type*/) {}

void DataStore::Load() {
    if (!Store()) {
        engine::Log::Error("DataStore.Load before any DataStore was created; the default record is used");
        saveData = SaveData{};
        return;
    }
    saveData = Store()->Load();
}

bool DataStore::Save() {
    if (!Store()) {
        engine::Log::Error("DataStore.Save before any DataStore was created; nothing is written");
        return false;
    }
    return Store()->Save(saveData);
}

std::string DataStore::TakePlayerNotice() {
    return Store() ? Store()->TakePlayerNotice() : std::string();
}

void DataStore::Awake() {
    if (Instance == nullptr) {
        Instance = this;
        engine().DontDestroyOnLoad(gameObject());
    } else if (Instance != this) {
        engine().Destroy(gameObject());
    }

    UseFile(engine().application().persistentDataPath() / identifier);
    Load();

    // "FirstStart" becomes 1 only once a file was written, so a first save that fails is tried again next
    // time.
    engine::Preferences& preferences = engine().preferences();
    if (preferences.GetInt(prefs::kFirstStart, 0) == 0 && Save()) {
        preferences.SetInt(prefs::kFirstStart, 1);
    }
}

void DataStore::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void RegisterStateComponents(engine::ComponentRegistry& registry) {
    registry.Register<DataStore>("DataStore");
}

} // namespace game
