/*
 * Counts the threads of this process that bear the audio stream's thread name, as listed under
 * /proc/self/task, and polls every 2 ms until the count is the expected one or a second has
 * passed.
 */
#include "StreamThreads.h"

#include "engine/audio/AudioStream.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace audio_test {

namespace {

int CountNow() {
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name == engine::AudioStream::kThreadName;
    }
    return count;
}

} // namespace

int StreamThreads(int expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int count = CountNow();
    while (count != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        count = CountNow();
    }
    // After a timeout this is the last count seen, so a failed comparison shows the real number.
    return count;
}

} // namespace audio_test
