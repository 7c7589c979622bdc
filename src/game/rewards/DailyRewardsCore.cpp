/*
 * Keeps the running clock that the reward code measures against. InitializeDate sets `now` once,
 * from the device or from a polled network query, and Update then adds the real time of each
 * frame. `isInitialized` gates both Update and the resume handler, so `now` stays as it is until
 * the first time has been obtained. If the query fails, that flag stays false and the callback
 * receives the error message instead.
 */
#include "game/rewards/DailyRewardsCore.h"

#include "engine/core/Log.h"

namespace game {

namespace {
std::shared_ptr<sdk::net::HttpClient>& CurrentClient() {
    static std::shared_ptr<sdk::net::HttpClient> client;
    return client;
}

rewards::TimePoint DeviceNow() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}
} // namespace

void DailyRewardsCore::SetHttpClient(std::shared_ptr<sdk::net::HttpClient> client) {
    CurrentClient() = std::move(client);
}

std::shared_ptr<sdk::net::HttpClient> DailyRewardsCore::HttpClient() {
    if (!CurrentClient()) {
        CurrentClient() = sdk::net::MakeCurlHttpClient();
    }
    return CurrentClient();
}

void DailyRewardsCore::Awake() {
    if (!isSingleton) {
        return;
    }
    // The object that is waking gives way to one found with the same instanceId; lists with
    // different ids can exist side by side.
    for (DailyRewardsCore* other : engine().FindObjectsOfType<DailyRewardsCore>(true)) {
        if (other != this && other->isSingleton && other->instanceId == instanceId) {
            engine().Destroy(gameObject());
            return;
        }
    }
    if (!gameObject().parent()) {
        engine().DontDestroyOnLoad(gameObject());
    }
}

void DailyRewardsCore::Update() {
    if (isInitialized) {
        // Seconds become whole microseconds: a frame of 0.5 s adds 500000. Unscaled time keeps the
        // clock right when the game's time scale changes.
        now += std::chrono::microseconds(
            static_cast<long long>(double(engine().time().unscaledDeltaTime()) * 1e6));
    }
}

void DailyRewardsCore::OnApplicationPause(bool paused) {
    // The cloud clock keeps its own time, advanced every frame; the device clock is read again.
    if (!paused && isInitialized && !useCloudClock) {
        now = DeviceNow();
    }
}

engine::Routine DailyRewardsCore::InitializeDate() {
    if (!useCloudClock) {
        now = DeviceNow();
    } else {
        auto query = std::make_shared<rewards::CloudClockQuery>(
            rewards::CloudClockQuery::Settings{cloudClockList, maxRetries,
                                               std::chrono::seconds(kRequestTimeoutSeconds), nullptr},
            HttpClient());
        // Named, not a temporary of the co_await: GCC 12 destroys those twice when the routine is ended
        // while it waits (leaving home or quitting before the time service answers).
        engine::WaitUntil answered([query] { return query->Poll(); });
        co_await answered;
        if (query->succeeded()) {
            now = query->time();
        } else {
            errorMessage = query->errorMessage();
            isErrorConnect = true;
        }
    }
    if (isErrorConnect) {
        if (onInitialize) {
            onInitialize(true, errorMessage);
        }
        co_return;
    }
    // Set before the two notifications, so that code they run already sees a usable clock.
    isInitialized = true;
    OnClockReady();
    if (onInitialize) {
        onInitialize(false, "");
    }
}

} // namespace game
