/*
 * Shows desktop notifications by running command-line programs from one worker thread. Schedule
 * and Initialize just change the shared queues under m_mutex and wake the worker. Work takes a
 * pending cancellation first, then newly scheduled notifications, then those waiting in memory. A
 * new one is offered to systemd-run as a timer that makes the gdbus call later; if that fails or
 * its time has already come, it moves to m_waiting and the worker makes the same call itself when
 * it is due. The mutex is released while a program runs, so callers do not wait for it.
 */
#include "sdk/notifications/NotificationService.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace sdk::notifications {

namespace {

/// Runs a program with its arguments (no shell) and waits for it; true when it exits with 0.
bool Run(std::vector<std::string> args) {
    // posix_spawnp takes writable char pointers ending in a null, so these point into the by-value
    // copy of the arguments, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A text as a GVariant string literal, so that gdbus never reads it as anything else.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Just the quote and the backslash need escaping: a"b becomes "a\"b".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

/// The freedesktop Notify call as a command line, for now or for a timer of the service manager.
std::vector<std::string> NotifyCommand(const Notification& n) {
    // The values follow the order of Notify's parameters: application name (the title again), 0 to
    // replace no earlier notification, icon, summary, body, no actions, no hints, and -1 to leave
    // the expiry to the notification server.
    return {"gdbus", "call", "--session", "--dest=org.freedesktop.Notifications",
            "--object-path=/org/freedesktop/Notifications", "--method=org.freedesktop.Notifications.Notify",
            Quoted(n.title), "uint32 0", Quoted(n.smallIcon), Quoted(n.title), Quoted(n.text), "@as []",
            "@a{sv} {}", "int32 -1"};
}

/// Notifications through the freedesktop notification service on the session bus. A future one becomes a
/// transient timer of the user's service manager, so it appears even after the game has quit; without a
/// service manager it waits in the game and appears only while the game runs. Each call runs on a worker
/// thread, so no frame waits for the bus.
class DesktopNotificationService : public NotificationService {
public:
    DesktopNotificationService() {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        m_hasBus = bus && *bus;
        if (!m_hasBus) {
            return;
        }
        m_unitPrefix = "stuntline-notice-" + std::to_string(getuid()) + "-";
        // Started last, because the worker reads m_unitPrefix without a lock.
        m_worker = std::thread([this] { Work(); });
    }
    ~DesktopNotificationService() override {
        {
            // Setting the flag under the lock keeps the worker from missing it between its check
            // and its wait. The join then lets a program that is still running finish before the
            // members go.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) {
            m_worker.join();
        }
    }

    void Initialize(bool cancelPending) override {
        if (!TellIfNoBus() && cancelPending) {
            std::lock_guard lock(m_mutex);
            m_waiting.clear();
            m_toSchedule.clear();
            // The worker looks at this flag before m_toSchedule, so a timer for a notification
            // scheduled after this call is made after the old ones are stopped.
            m_cancelTimers = true;
            m_wake.notify_all();
        }
    }

    void Schedule(const Notification& notification) override {
        if (TellIfNoBus()) {
            return;
        }
        std::lock_guard lock(m_mutex);
        m_toSchedule.push_back(notification);
        m_wake.notify_all();
    }

    std::optional<std::string> OpenedFromData() const override { return std::nullopt; }

private:
    bool TellIfNoBus() {
        if (!m_hasBus && !m_told) {
            m_told = true;
            engine::Log::Info("No session bus: local notifications are off");
        }
        return !m_hasBus;
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_cancelTimers) {
                m_cancelTimers = false;
                lock.unlock();
                // The prefix holds the user id but nothing particular to this run, so the pattern,
                // such as stuntline-notice-1000-*.timer, also matches timers left by an earlier
                // run.
                Run({"systemctl", "--user", "stop", m_unitPrefix + "*.timer"});
                lock.lock();
                continue;
            }
            if (!m_toSchedule.empty()) {
                // Copied and removed while locked, because Schedule may grow the vector and
                // Initialize may clear it once the lock is released.
                Notification n = m_toSchedule.front();
                m_toSchedule.erase(m_toSchedule.begin());
                lock.unlock();
                bool timer = ScheduleTimer(n);
                lock.lock();
                if (!timer) {
                    m_waiting.push_back(n);
                }
                continue;
            }
            auto next = std::min_element(m_waiting.begin(), m_waiting.end(),
                                         [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
            if (next == m_waiting.end()) {
                // Waking early does no harm: the loop starts over and looks at the flags and
                // queues again.
                m_wake.wait(lock);
                continue;
            }
            if (next->fireTime > std::chrono::system_clock::now()) {
                m_wake.wait_until(lock, next->fireTime);
                continue;
            }
            Notification due = *next;
            if (due.repeatInterval) {
                // Counted from the planned time, not from now, so delays do not add up: an hourly
                // notice due at 10:00:00 but shown at 10:00:02 is next due at 11:00:00.
                next->fireTime += *due.repeatInterval;
            } else {
                m_waiting.erase(next);
            }
            lock.unlock();
            Run(NotifyCommand(due));
            lock.lock();
        }
    }

    bool ScheduleTimer(const Notification& n) {
        // Rounded up so that the timer does not fire early: 0.2 s becomes 1 s. Half a second
        // overdue rounds to 0, which returns false, and Work then shows the notification from
        // m_waiting.
        auto delay = std::chrono::ceil<std::chrono::seconds>(n.fireTime - std::chrono::system_clock::now());
        if (delay.count() <= 0) {
            return false;
        }
        std::vector<std::string> command = {"systemd-run", "--user", "--quiet", "--collect",
                                            "--unit=" + m_unitPrefix + std::to_string(++m_units),
                                            "--on-active=" + std::to_string(delay.count()) + "s",
                                            "--timer-property=AccuracySec=1s"};
        if (n.repeatInterval) {
            command.push_back("--on-unit-active=" + std::to_string(n.repeatInterval->count()) + "s");
        }
        for (std::string& arg : NotifyCommand(n)) {
            command.push_back(std::move(arg));
        }
        if (Run(command)) {
            return true;
        }
        if (!m_toldNoManager) {
            m_toldNoManager = true;
            engine::Log::Info("No user service manager: notifications appear only while the game runs");
        }
        return false;
    }

    bool m_hasBus = false;
    bool m_told = false;
    bool m_toldNoManager = false;
    std::string m_unitPrefix;
    int m_units = 0;
    // Guards m_toSchedule, m_waiting, m_cancelTimers and m_stopping. m_units and m_toldNoManager
    // need no lock, as only the worker uses them.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Notification> m_toSchedule;
    std::vector<Notification> m_waiting;
    bool m_cancelTimers = false;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace

std::shared_ptr<NotificationService> MakeDesktopNotificationService() {
    return std::make_shared<DesktopNotificationService>();
}

} // namespace sdk::notifications
