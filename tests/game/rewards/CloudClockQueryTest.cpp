/*
 * Runs the cloud clock query against local servers and checks its result, its retries and its log
 * lines. Ask builds a query over the real curl client and polls it like a game loop until it
 * finishes, then copies the outcome into a ClockRun. The count of unfinished polls shows whether
 * the request ran in the background. The last tests cover an untrusted HTTPS certificate and the
 * late loading of libcurl.
 */
#include "game/rewards/CloudClockQuery.h"

#include "engine/core/Log.h"
#include "game/rewards/DailyRules.h"
#include "TimeServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace game::rewards {
namespace {

constexpr char kFormat[] = "yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK";

/// A port nobody listens on.
std::string RefusedUrl() {
    // The address is zeroed, so bind asks for port 0 and the system picks a free one, which
    // getsockname reads back. As listen is never called and the socket is closed again, a
    // connection to that port is refused.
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
    // The 3 is the number of attempts for each service, which the retry tests count. The function
    // stands in for the device's seconds and returns 7, so expected times end in :07.
    CloudClockQuery query({std::move(services), 3, timeout, [] { return 7; }}, sdk::net::MakeCurlHttpClient());
    ClockRun run;
    auto start = std::chrono::steady_clock::now();
    // The 20 seconds are a stop for a query that never finishes; the run is then reported as it
    // stands.
    while (!query.Poll() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        ++run.polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.succeeded = query.succeeded();
    run.time = query.time();
    run.error = query.errorMessage();
    return run;
}

// Dereferences the result unchecked, so pass only text that ParseRoundTrip accepts.
TimePoint At(const char* roundTrip) { return *ParseRoundTrip(roundTrip); }

TEST(CloudClockQuery, GoodAnswerUsesCurrentDateTimePlusTheDeviceSeconds) {
    TimeServer server;
    engine::LogCapture log;
    ClockRun run = Ask({{"local", server.Url("/good"), kFormat}});
    ASSERT_TRUE(run.succeeded);
    // The 7 comes from the device function in Ask, while the half second comes with the answer.
    // The log line shows whole seconds only.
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
        // The server is new for each path, so its counter starts at 0 and has to end at exactly
        // the three allowed attempts. The third failure also logs a retry line, though no fourth
        // request follows.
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
    // Both services live on this server, so a count of 1 shows that an empty body is neither
    // retried nor passed on to the good service.
    EXPECT_EQ(server.requests.load(), 1);
    EXPECT_TRUE(log.Contains("Error Loading Cloud Clock: " + url + " Error:"));
}

TEST(CloudClockQuery, RefusedConnectionFallsThroughToTheNextService) {
    TimeServer server;
    engine::LogCapture log;
    std::string refused = RefusedUrl();
    // Unlike an empty body, a refused connection uses up its three attempts and then moves on to
    // the second service.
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
    // Three attempts of 300 ms make 900 ms, and the limit is twice that to allow for a busy
    // machine.
    EXPECT_LT(took, std::chrono::milliseconds(1800)) << "three attempts of 300 ms each";
    // With a 2 ms sleep, 900 ms leaves room for some 450 polls, so 50 is a low bar that a blocking
    // request would still miss.
    EXPECT_GT(run.polls, 50);
}

TEST(CloudClockQuery, NoServiceConfigured) {
    ClockRun run = Ask({});
    EXPECT_FALSE(run.succeeded);
    EXPECT_FALSE(run.error.empty());
}

} // namespace
} // namespace game::rewards

namespace game::rewards {
namespace {

// A time service over HTTPS with a certificate nobody vouches for: the request must fail verification.
TEST(CloudClockQuery, AnUntrustedCertificateIsRefused) {
    std::string dir = ::testing::TempDir();
    std::string key = dir + "/clock-key.pem";
    std::string cert = dir + "/clock-cert.pem";
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
                       " -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null";
    if (std::system(make.c_str()) != 0) {
        GTEST_SKIP() << "openssl could not make a certificate";
    }
    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.Get("/clock", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"currentDateTime":"2026-12-25T06:00:00Z"})", "application/json");
    });
    // Binding before the thread starts makes the port known for the URL below.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    // The query must not begin before the server accepts connections, or it would fail for the
    // wrong reason.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::LogCapture log;
    std::string url = "https://127.0.0.1:" + std::to_string(port) + "/clock";
    ClockRun run = Ask({{"self-signed", url, kFormat}});
    // Stopping makes listen_after_bind return, so the join can finish. The thread has to be joined
    // before it and the server go out of scope.
    server.stop();
    thread.join();
    EXPECT_FALSE(run.succeeded);
    EXPECT_TRUE(log.Contains("Error Loading Cloud Clock " + url + ". Retrying connection 3"));
    // The word in the message tells a failed verification from an ordinary connection error.
    EXPECT_NE(run.error.find("certificate"), std::string::npos) << run.error;
}

// Looks through the process's own memory map, where Linux lists each loaded library by path. The
// search text also matches names with a version after them, such as libcurl.so.4.
bool CurlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/libcurl.so") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each test runs in a process of its own, so no request was made before this one.
TEST(CloudClockQuery, LibcurlIsOpenedWithTheFirstRequestNotAtStart) {
    { auto unused = sdk::net::MakeCurlHttpClient(); }
    // Making a client must not load the library yet; the successful request below is what brings
    // it in.
    EXPECT_FALSE(CurlLoaded());
    TimeServer server;
    ASSERT_TRUE(Ask({{"local", server.Url("/good"), kFormat}}).succeeded);
    EXPECT_TRUE(CurlLoaded());
}

} // namespace
} // namespace game::rewards
