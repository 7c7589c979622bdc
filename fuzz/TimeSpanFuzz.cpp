// The time-span text form: any text parses or is refused; a parsed span formats to a text that parses back
// to the same span; and any 64-bit tick count formats to a text that parses back to itself.
#include "FuzzCheck.h"
#include "game/state/TimeSpan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto span = game::ParseTimeSpan(text)) {
        const std::string formatted = game::FormatTimeSpan(*span);
        auto again = game::ParseTimeSpan(formatted);
        FUZZ_CHECK(again && *again == *span);
    }
    if (size >= sizeof(std::int64_t)) {
        std::int64_t ticks = 0;
        std::memcpy(&ticks, data, sizeof ticks);
        const game::TimeSpan span{ticks};
        auto back = game::ParseTimeSpan(game::FormatTimeSpan(span));
        FUZZ_CHECK(back && *back == span);
    }
    return 0;
}
