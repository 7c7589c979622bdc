#include "game/rewards/CloudClockQuery.h"

#include "engine/core/Log.h"
#include "game/rewards/DailyRules.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace game::rewards {
namespace {

constexpr char kFormat[] = "yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK";

/// A local time service: each path answers as one kind of service does.
class TimeServer {
public:
    TimeServer() {
        m_server.Get("/good", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"currentDateTime":"2026-12-25T06:00:00.5+00:00","datetime":"1999-01-01T00:00:00Z",)"
                            R"("utcOffset":"00:00:00","dayOfTheWeek":"Friday","timeZoneName":"UTC",)"
                            R"("currentFileTime":0,"ordinalDate":"2026-359","serviceResponse":null})",
                            "application/json");
        });
        m_server.Get("/datetime", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"currentDateTime":"","datetime":"2026-12-25T08:30:00+02:00"})", "application/json");
        });
        m_server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not a clock</html>", "text/html");
        });
        m_server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        m_server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        m_server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 100 && !m_stopping; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            res.set_content("{}", "application/json");
        });
        m_server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TimeServer() {
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::atomic<int> requests{0};

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    int m_port = 0;
};

/// A port nobody listens on.
std::string RefusedUrl() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/clock";
}

struct ClockRun {
    bool succeeded = false;
    TimePoint time{};
    std::string error;
    int polls = 0;
};

ClockRun Ask(std::vector<CloudClockService> services, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    CloudClockQuery query({std::move(services), 3, timeout, [] { return 7; }}, sdk::net::MakeCurlHttpClient());
    ClockRun run;
    auto start = std::chrono::steady_clock::now();
    while (!query.Poll() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        ++run.polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.succeeded = query.succeeded();
    run.time = query.time();
    run.error = query.errorMessage();
    return run;
}

TimePoint At(const char* roundTrip) { return *ParseRoundTrip(roundTrip); }

TEST(CloudClockQuery, GoodAnswerUsesCurrentDateTimePlusTheDeviceSeconds) {
    TimeServer server;
    engine::LogCapture log;
    ClockRun run = Ask({{"local", server.Url("/good"), kFormat}});
    ASSERT_TRUE(run.succeeded);
    EXPECT_EQ(run.time, At("2026-12-25T06:00:07.5000000Z"));
    EXPECT_TRUE(log.Contains("Time Cloud Clock: 2026/12/25 06:00:07"));
    EXPECT_GT(run.polls, 0) << "the answer came without a single frame passing: the request blocked";
}

TEST(CloudClockQuery, AnswerWithDatetimeOnly) {
    TimeServer server;
    ClockRun run = Ask({{"local", server.Url("/datetime"), kFormat}});
    ASSERT_TRUE(run.succeeded);
    EXPECT_EQ(run.time, At("2026-12-25T06:30:07.0000000Z"));
}

TEST(CloudClockQuery, FailingServicesRetryThenGiveUpWithTheLogLines) {
    for (const char* path : {"/garbage", "/error"}) {
        TimeServer server;
        engine::LogCapture log;
        std::string url = server.Url(path);
        ClockRun run = Ask({{"local", url, kFormat}});
        EXPECT_FALSE(run.succeeded) << path;
        EXPECT_EQ(server.requests.load(), 3) << path;
        for (int retry = 1; retry <= 3; ++retry) {
            EXPECT_TRUE(log.Contains("Error Loading Cloud Clock " + url + ". Retrying connection " +
                                     std::to_string(retry)))
                << path;
        }
        EXPECT_FALSE(run.error.empty()) << path;
    }
}

TEST(CloudClockQuery, EmptyBodyFailsAtOnce) {
    TimeServer server;
    engine::LogCapture log;
    std::string url = server.Url("/empty");
    ClockRun run = Ask({{"empty", url, kFormat}, {"good", server.Url("/good"), kFormat}});
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(server.requests.load(), 1);
    EXPECT_TRUE(log.Contains("Error Loading Cloud Clock: " + url + " Error:"));
}

TEST(CloudClockQuery, RefusedConnectionFallsThroughToTheNextService) {
    TimeServer server;
    engine::LogCapture log;
    std::string refused = RefusedUrl();
    ClockRun run = Ask({{"down", refused, kFormat}, {"good", server.Url("/good"), kFormat}});
    EXPECT_TRUE(run.succeeded);
    EXPECT_TRUE(log.Contains("Error Loading Cloud Clock " + refused + ". Retrying connection 3"));
}

TEST(CloudClockQuery, HangPastTheTimeoutFailsWithoutBlocking) {
    TimeServer server;
    auto start = std::chrono::steady_clock::now();
    ClockRun run = Ask({{"slow", server.Url("/hang"), kFormat}}, std::chrono::milliseconds(300));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(run.succeeded);
    EXPECT_LT(took, std::chrono::milliseconds(1800)) << "three attempts of 300 ms each";
    EXPECT_GT(run.polls, 50);
}

TEST(CloudClockQuery, NoServiceConfigured) {
    ClockRun run = Ask({});
    EXPECT_FALSE(run.succeeded);
    EXPECT_FALSE(run.error.empty());
}

} // namespace
} // namespace game::rewards
