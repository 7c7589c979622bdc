#pragma once

namespace audio_test {

/// Threads of this process decoding an audio stream, once their count is `expected` or after a second: a
/// thread joined may still be listed for a moment.
int StreamThreads(int expected = 0);

} // namespace audio_test
