#pragma once

// Web requests for the game's few network calls, answered off the main thread: a request returns at once,
// and the main thread reads the answer once it is done.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace sdk::net {

struct HttpResponse {
    /// a transfer that completed with an HTTP status below 400
    bool ok = false;
    /// 0 when no answer arrived
    long status = 0;
    std::string body;
    /// the failure in words; empty when ok
    std::string error;
};

/// A request in flight. `done()` turns true once, after which `response()` is fixed.
class PendingResponse {
public:
    bool done() const { return m_done.load(std::memory_order_acquire); }
    /// Only once done.
    const HttpResponse& response() const { return m_response; }

    /// For implementations: sets the answer and marks the request done.
    void Complete(HttpResponse response) {
        m_response = std::move(response);
        m_done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> m_done{false};
    HttpResponse m_response;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Starts a GET; never blocks. A transfer still running after `timeout` fails.
    virtual std::shared_ptr<const PendingResponse> Get(const std::string& url, std::chrono::milliseconds timeout) = 0;
};

/// The client the game uses: libcurl on worker threads, with TLS certificate and host verification on.
std::shared_ptr<HttpClient> MakeCurlHttpClient();

} // namespace sdk::net

namespace sdk::net {

/// A client with no network: every request fails at once. For tests that must not reach the internet.
std::shared_ptr<HttpClient> MakeOfflineHttpClient();

} // namespace sdk::net
