#pragma once

#include "sdk/net/HttpClient.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace game::rewards {

/// A local time service on a free port; each path answers as one kind of service does: "/good" (2026-12-25
/// 06:00:00.5 UTC in `currentDateTime`), "/datetime" (only `datetime`), "/garbage", "/empty", "/error"
/// (HTTP 500) and "/hang" (answers after 2 s).
class TimeServer {
public:
    TimeServer();
    ~TimeServer();
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::atomic<int> requests{0};

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    int m_port = 0;
};

/// Real web requests, each sent to one URL whatever it asks for: points a scene's time services at a
/// local server.
std::shared_ptr<sdk::net::HttpClient> MakeRedirectingClient(std::string url);

} // namespace game::rewards
