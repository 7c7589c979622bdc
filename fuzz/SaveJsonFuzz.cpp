// The JSON mapping of the save record: any text gives a record or an error, never an exception; a record
// read is within its domains, so it writes and reads back equal with nothing to repair.
#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/state/SaveDataJson.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::SaveDataJsonRead read = game::ReadSaveDataJson(text);
    if (!read.data) {
        FUZZ_CHECK(!read.error.empty());
        return 0;
    }
    FUZZ_CHECK(read.data->levels.size() == game::SaveData::kLevelCount);
    for (const game::Level& level : read.data->levels) {
        FUZZ_CHECK(level.PlayerNeed >= 0 && level.PlayerNeed <= game::SaveData::kAnyVehicle);
        FUZZ_CHECK(level.Stars >= 0 && level.Flip >= 0 && level.Time.count() >= 0);
    }
    FUZZ_CHECK(read.data->TotalStars >= 0 && read.data->TotalHeart >= 0);
    const std::string written = game::WriteSaveDataJson(*read.data);
    game::SaveDataJsonRead again = game::ReadSaveDataJson(written);
    FUZZ_CHECK(again.data && *again.data == *read.data && again.repairs.empty() && again.notes.empty());
    FUZZ_CHECK(game::WriteSaveDataJson(*again.data) == written);
    return 0;
}
