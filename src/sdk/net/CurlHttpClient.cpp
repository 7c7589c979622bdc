#include "sdk/net/HttpClient.h"

#include <curl/curl.h>

#include <list>
#include <mutex>
#include <thread>

namespace sdk::net {

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

HttpResponse Transfer(const std::string& url, std::chrono::milliseconds timeout) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not start a web request";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Worker threads must not get signals for name-resolution timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        response.body.clear();
    } else if (response.status >= 400) {
        response.error = "HTTP/1.1 " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    return response;
}

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlHttpClient() override {
        std::lock_guard lock(m_mutex);
        m_workers.clear(); // joins; each transfer ends by its timeout at the latest
    }

    std::shared_ptr<const PendingResponse> Get(const std::string& url, std::chrono::milliseconds timeout) override {
        auto pending = std::make_shared<PendingResponse>();
        std::lock_guard lock(m_mutex);
        std::erase_if(m_workers, [](const Worker& worker) { return worker.pending->done(); });
        m_workers.push_back(Worker{pending, std::jthread([pending, url, timeout] {
                                       pending->Complete(Transfer(url, timeout));
                                   })});
        return pending;
    }

private:
    struct Worker {
        std::shared_ptr<PendingResponse> pending;
        std::jthread thread;
    };
    std::mutex m_mutex;
    std::list<Worker> m_workers;
};

} // namespace

std::shared_ptr<HttpClient> MakeCurlHttpClient() { return std::make_shared<CurlHttpClient>(); }

} // namespace sdk::net
