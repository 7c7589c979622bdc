/*
 * Tests the desktop notification service with and without a session bus, as told by
 * DBUS_SESSION_BUS_ADDRESS. The first case counts a log message. The second spawns dbus-monitor
 * with its output going to a file, then polls that file for the titles it scheduled. The monitor
 * has to be listening before the service sends anything, and it is stopped before the file is read
 * for the final checks.
 */
#include "engine/core/Log.h"
#include "sdk/notifications/NotificationService.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

extern char** environ;

namespace sdk::notifications {
namespace {

// The due time is fixed from the system clock at the call, so a delay of 0 is already due when the
// service gets it.
Notification In(std::chrono::seconds delay, std::string title) {
    return {std::move(title), "Claim Your Reward", "", "", "data", std::chrono::system_clock::now() + delay, {}};
}

TEST(DesktopNotifications, WithoutASessionBusItOnlyLogsOnce) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the pointer from getenv need not stay valid once the variable is unset.
    std::string saved = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    engine::LogCapture log;
    {
        auto service = MakeDesktopNotificationService();
        service->Initialize(true);
        service->Schedule(In(std::chrono::seconds(5), "Stuntline"));
        // With Initialize and two Schedule calls, a message logged per call would push the count
        // past 1.
        service->Schedule(In(std::chrono::seconds(0), "Stuntline"));
    }
    if (!saved.empty()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    }
    int told = 0;
    for (const engine::LogLine& line : log.Lines()) {
        told += line.text == "No session bus: local notifications are off" ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
}

// Run under `dbus-run-session` (its own CTest entry): watches the bus for Notify calls.
TEST(DesktopNotifications, UnderASessionBusTheDueOneIsSentAndTheCancelledOneIsNot) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus";
    }
    std::string watched = ::testing::TempDir() + "/notify-monitor.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file, so text from an earlier run cannot satisfy the searches below.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, watched.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* args[] = {const_cast<char*>("dbus-monitor"), const_cast<char*>("--session"),
                    const_cast<char*>("interface='org.freedesktop.Notifications',member='Notify'"), nullptr};
    pid_t monitor = 0;
    ASSERT_EQ(posix_spawnp(&monitor, "dbus-monitor", &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto Seen = [&watched] {
        std::ifstream in(watched);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Waits on what the monitor wrote rather than for a fixed time: a loaded machine is slow to start it.
    const auto WaitFor = [&Seen](const std::function<bool(const std::string&)>& done, std::chrono::seconds limit) {
        // Running out of time is not an error here: the expectations at the end decide.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done(Seen()) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    // The monitor's own connection shows on the bus once it listens.
    WaitFor([](const std::string& text) { return !text.empty(); }, std::chrono::seconds(10));
    {
        auto service = MakeDesktopNotificationService();
        // Scheduled before Initialize(true), which the checks below expect to drop it.
        service->Schedule(In(std::chrono::seconds(2), "Cancelled notice"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        service->Initialize(true);
        service->Schedule(In(std::chrono::seconds(2), "Delivered notice"));
        // Ends 2.7 s after the first notice was scheduled for 2 s, so if it were still pending it
        // would have had time to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        WaitFor([](const std::string& text) { return text.find("Delivered notice") != std::string::npos; },
                std::chrono::seconds(15));
    }
    kill(monitor, SIGTERM);
    // Reaps the child and makes sure it has finished writing before the file is read.
    waitpid(monitor, nullptr, 0);
    std::ifstream in(watched);
    std::stringstream seen;
    seen << in.rdbuf();
    EXPECT_NE(seen.str().find("Delivered notice"), std::string::npos) << seen.str();
    EXPECT_EQ(seen.str().find("Cancelled notice"), std::string::npos) << seen.str();
}

} // namespace
} // namespace sdk::notifications
