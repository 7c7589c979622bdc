#pragma once

// Scheduled local notifications: what the game asks of the platform's notification package.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::notifications {

struct Notification {
    std::string title;
    std::string text;
    /// empty: the package's default
    std::string smallIcon;
    std::string largeIcon;
    /// handed back when the notification opens the application
    std::string customData;
    std::chrono::system_clock::time_point fireTime;
    /// repeats at this interval when set
    std::optional<std::chrono::seconds> repeatInterval;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Registers the channel on first use; with `cancelPending`, every pending notification of the game goes.
    virtual void Initialize(bool cancelPending) = 0;
    virtual void Schedule(const Notification& notification) = 0;
    /// The custom data of the notification that opened the application, if one did.
    virtual std::optional<std::string> OpenedFromData() const = 0;
};

/// Records what the game schedules and cancels, for tests.
class FakeNotificationService : public NotificationService {
public:
    void Initialize(bool cancelPending) override {
        ++initializations;
        if (cancelPending) {
            cancelled += static_cast<int>(pending.size());
            pending.clear();
        }
    }
    void Schedule(const Notification& notification) override {
        pending.push_back(notification);
        scheduled.push_back(notification);
    }
    std::optional<std::string> OpenedFromData() const override { return openedFrom; }

    int initializations = 0;
    /// notifications cancelled by Initialize(true)
    int cancelled = 0;
    std::vector<Notification> pending;
    /// every notification ever scheduled
    std::vector<Notification> scheduled;
    std::optional<std::string> openedFrom;
};

/// The desktop's notifications: the freedesktop notification service on the session bus; without a
/// session bus it only logs, once.
std::shared_ptr<NotificationService> MakeDesktopNotificationService();

} // namespace sdk::notifications
