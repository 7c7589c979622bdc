/*
 * Serves canned HTTP answers from a background thread on the loopback address, and supplies a
 * client that sends real requests to one fixed URL. The constructor registers the routes, binds a
 * port, starts the listening thread and returns once the server runs, so requests can follow at
 * once. The destructor ends that thread.
 */
#include "TimeServer.h"

namespace game::rewards {

TimeServer::TimeServer() {
    m_server.Get("/good", [](const httplib::Request&, httplib::Response& res) {
        // `datetime` holds a 1999 moment here, so a reader that prefers it to `currentDateTime`
        // ends up in a plainly wrong year.
        res.set_content(R"({"currentDateTime":"2026-12-25T06:00:00.5+00:00","datetime":"1999-01-01T00:00:00Z",)"
                        R"("utcOffset":"00:00:00","dayOfTheWeek":"Friday","timeZoneName":"UTC",)"
                        R"("currentFileTime":0,"ordinalDate":"2026-359","serviceResponse":null})",
                        "application/json");
    });
    m_server.Get("/datetime", [](const httplib::Request&, httplib::Response& res) {
        // The empty `currentDateTime` sends a reader on to `datetime`, whose 08:30 at +02:00 is
        // 06:30 UTC.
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
        // 100 naps of 20 ms make the 2 s; checking the flag between naps lets shutdown cut the
        // wait short.
        for (int i = 0; i < 100 && !m_stopping; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        res.set_content("{}", "application/json");
    });
    // Runs ahead of routing, so requests to unknown paths count too; Unhandled passes the request
    // on to its route.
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

TimeServer::~TimeServer() {
    // Set before the stop and the join, or a request inside /hang would hold up the join until its
    // 2 s are over.
    m_stopping = true;
    m_server.stop();
    m_thread.join();
}

namespace {
class RedirectingClient : public sdk::net::HttpClient {
public:
    explicit RedirectingClient(std::string url) : m_url(std::move(url)), m_inner(sdk::net::MakeCurlHttpClient()) {}
    std::shared_ptr<const sdk::net::PendingResponse> Get(const std::string&, std::chrono::milliseconds timeout) override {
        return m_inner->Get(m_url, timeout);
    }

private:
    std::string m_url;
    std::shared_ptr<sdk::net::HttpClient> m_inner;
};
} // namespace

std::shared_ptr<sdk::net::HttpClient> MakeRedirectingClient(std::string url) {
    return std::make_shared<RedirectingClient>(std::move(url));
}

} // namespace game::rewards
