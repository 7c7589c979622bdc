/*
 * Answers a GET before it returns: the pending response is completed on the spot as a failure with
 * status 0 and an error naming the url.
 */
#include "sdk/net/HttpClient.h"

namespace sdk::net {

namespace {
class OfflineHttpClient : public HttpClient {
public:
    std::shared_ptr<const PendingResponse> Get(const std::string& url, std::chrono::milliseconds) override {
        auto pending = std::make_shared<PendingResponse>();
        pending->Complete({false, 0, "", "Could not resolve host: " + url + " (offline)"});
        return pending;
    }
};
} // namespace

std::shared_ptr<HttpClient> MakeOfflineHttpClient() { return std::make_shared<OfflineHttpClient>(); }

} // namespace sdk::net
