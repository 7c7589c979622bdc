#include "sdk/notifications/NotificationService.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace sdk::notifications {

namespace {

/// Delivers nothing; tells the log once that notifications are off on this machine.
class DesktopNotificationService : public NotificationService {
public:
    void Initialize(bool /*cancelPending*/) override { TellOnce(); }
    void Schedule(const Notification& /*notification*/) override { TellOnce(); }
    std::optional<std::string> OpenedFromData() const override { return std::nullopt; }

private:
    void TellOnce() {
        if (!m_told) {
            m_told = true;
            const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            engine::Log::Info(bus && *bus ? "Local notifications are not delivered on this desktop"
                                          : "No session bus: local notifications are off");
        }
    }
    bool m_told = false;
};

} // namespace

std::shared_ptr<NotificationService> MakeDesktopNotificationService() {
    return std::make_shared<DesktopNotificationService>();
}

} // namespace sdk::notifications
