// The whole save file as it lies on disk: Base64, Rijndael-256-CBC, inner Base64, JSON mapping. Any input
// must give a record or a reason; a record that decodes must come back equal through a fresh encoding.
#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/state/SaveDataJson.h"
#include "game/state/SaveFileCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The pass phrase of the test fixtures, so that the seed file decodes.
constexpr std::string_view kPhrase = "Fixture;Phrase!!";

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::SaveTextDecoding decoded = game::DecodeSaveText(text, kPhrase);
    if (!decoded.Ok()) {
        FUZZ_CHECK(!decoded.reason.empty());
        return 0;
    }
    game::SaveDataJsonRead mapped = game::ReadSaveDataJson(decoded.json);
    if (!mapped.data) {
        FUZZ_CHECK(!mapped.error.empty());
        return 0;
    }
    std::string error;
    auto again = game::EncodeSaveText(game::WriteSaveDataJson(*mapped.data), kPhrase, error);
    FUZZ_CHECK(again);
    game::SaveTextDecoding redecoded = game::DecodeSaveText(*again, kPhrase);
    FUZZ_CHECK(redecoded.Ok());
    game::SaveDataJsonRead remapped = game::ReadSaveDataJson(redecoded.json);
    FUZZ_CHECK(remapped.data && *remapped.data == *mapped.data && remapped.repairs.empty());
    return 0;
}
