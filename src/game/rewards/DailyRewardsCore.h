#pragma once

#include "engine/core/Engine.h"
#include "game/rewards/CloudClockQuery.h"
#include "game/rewards/RewardFields.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

/// The daily rewards' time base: the current time from a network time service (or the device), advanced
/// in real time every frame.
class DailyRewardsCore : public engine::Component {
public:
    /// distinguishes several reward lists; 0 for the only one
    std::int32_t instanceId = 0;
    /// keep the object across scene loads and allow only one
    bool isSingleton = false;
    bool useCloudClock = true;
    std::vector<rewards::CloudClockService> cloudClockList;
    /// attempts per time service
    std::int32_t maxRetries = 3;

    /// the game's notion of the current time (the service's zone; UTC for the device)
    rewards::TimePoint now{};
    std::string errorMessage;
    bool isErrorConnect = false;
    bool isInitialized = false;
    std::function<void(bool error, const std::string& message)> onInitialize;

    /// seconds a web request may take
    static constexpr int kRequestTimeoutSeconds = 5;

    /// "{0:D2}:{1:D2}:{2:D2}" with the duration's hours, minutes and seconds.
    static std::string GetFormattedTime(std::chrono::microseconds duration) { return rewards::FormatHms(duration); }

    /// The web client the time services are asked through; libcurl unless a test sets another.
    static void SetHttpClient(std::shared_ptr<sdk::net::HttpClient> client);

    static void Describe(engine::TypeBuilder<DailyRewardsCore>& type) { DescribeCore(type); }
    template <class T>
    static void DescribeCore(engine::TypeBuilder<T>& type) {
        type.Field("instanceId", &DailyRewardsCore::instanceId)
            .Field("isSingleton", &DailyRewardsCore::isSingleton)
            .Field("useCloudClock", &DailyRewardsCore::useCloudClock)
            .Field("cloudClockList", &DailyRewardsCore::cloudClockList)
            .Field("maxRetries", &DailyRewardsCore::maxRetries);
    }
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void Update() override;
    /// Sets `now`, then tells OnInitialized; waits frames (never blocks one) while the services answer.
    engine::Routine InitializeDate();
    /// Told once the clock is set, before onInitialize.
    virtual void OnClockReady() {}

private:
    static std::shared_ptr<sdk::net::HttpClient> HttpClient();
};

} // namespace game
