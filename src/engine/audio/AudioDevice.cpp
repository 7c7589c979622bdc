/*
 * Picks the backend when the device is opened, falling back to the silent one, so callers need no
 * null check.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(const AudioDeviceSettings& settings) {
    if (settings.silent) {
        Log::Info("audio: no sound device wanted; playing silently");
        return std::make_unique<NullAudioDevice>();
    }
    std::string failure;
    // When no device comes back, failure supplies the reason logged below.
    if (auto device = OpenALAudioDevice::Open(settings.deviceName, failure)) {
        Log::Info("audio: playing through '" + device->name() + "'");
        return device;
    }
    Log::Info("audio: " + failure + "; playing silently");
    return std::make_unique<NullAudioDevice>();
}

} // namespace engine
