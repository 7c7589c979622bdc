// The recorded-run text: any text is a recording or an error; a recording reads back equal from its own
// text, and never holds more steps than a level can last.
#include "FuzzCheck.h"
#include "app/InputRecording.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recording = app::InputRecording::Parse(text, error);
    if (!recording) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(recording->steps.size() <= app::InputRecording::kMaxSteps);
    std::string again;
    auto back = app::InputRecording::Parse(recording->ToText(), again);
    FUZZ_CHECK(back && back->scene == recording->scene && back->vehicle == recording->vehicle &&
               back->steps == recording->steps);
    return 0;
}
