#pragma once

#include "game/rewards/DailyRules.h"
#include "sdk/net/HttpClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::rewards {

/// One network time service, set in scene data.
struct CloudClockService {
    std::string name;
    std::string url;
    /// the date format of its answer's `currentDateTime` / `datetime`
    std::string timeFormat;
};

/// Asks the time services in order for the current time, each up to `maxRetries` times, without ever
/// waiting: the main thread calls Poll each frame until it reports the end.
class CloudClockQuery {
public:
    struct Settings {
        std::vector<CloudClockService> services;
        int maxRetries = 3;
        std::chrono::milliseconds timeout{5000};
        /// the device clock's seconds of the current minute, added to the service's time
        std::function<int()> deviceSecond;
    };

    CloudClockQuery(Settings settings, std::shared_ptr<sdk::net::HttpClient> client);

    /// Moves on with the answers that have come; true once finished.
    bool Poll();
    bool finished() const { return m_finished; }
    bool succeeded() const { return m_succeeded; }
    /// the service's time, once succeeded
    TimePoint time() const { return m_time; }
    const std::string& errorMessage() const { return m_errorMessage; }

private:
    void Handle(const sdk::net::HttpResponse& response);
    void Retry(const std::string& error);
    void Fail();

    Settings m_settings;
    std::shared_ptr<sdk::net::HttpClient> m_client;
    std::shared_ptr<const sdk::net::PendingResponse> m_pending;
    std::size_t m_service = 0;
    int m_retries = 0;
    bool m_finished = false;
    bool m_succeeded = false;
    TimePoint m_time{};
    std::string m_errorMessage;
};

/// The device clock's seconds of the current minute.
int DeviceSecondOfMinute();

} // namespace game::rewards
