#include "sdk/net/HttpClient.h"

// curl's type-checking macros would take the calls through the loaded function pointers for calls of its own.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace sdk::net {

namespace {

/// libcurl, opened with the first web request: linked, it and the libraries it pulls in cost every start
/// about 10 ms and 4 MiB, though most runs never ask the web for anything.
struct CurlLibrary {
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;

    /// Loaded and initialised on the first call (from any thread); null when libcurl cannot be opened.
    static const CurlLibrary* Get() {
        static const std::optional<CurlLibrary> library = Load();
        return library ? &*library : nullptr;
    }

private:
    static std::optional<CurlLibrary> Load() {
        // Kept open to the end of the process: transfers may run as long.
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            return std::nullopt;
        }
        CurlLibrary curl;
        const auto find = [handle](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            return function != nullptr;
        };
        if (!find(curl.curl_global_init, "curl_global_init") ||
            !find(curl.curl_easy_init, "curl_easy_init") ||
            !find(curl.curl_easy_setopt, "curl_easy_setopt") ||
            !find(curl.curl_easy_perform, "curl_easy_perform") ||
            !find(curl.curl_easy_getinfo, "curl_easy_getinfo") ||
            !find(curl.curl_easy_cleanup, "curl_easy_cleanup") ||
            !find(curl.curl_easy_strerror, "curl_easy_strerror") ||
            curl.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return std::nullopt;
        }
        return curl;
    }
};

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

HttpResponse Transfer(const std::string& url, std::chrono::milliseconds timeout) {
    HttpResponse response;
    const CurlLibrary* lib = CurlLibrary::Get();
    if (!lib) {
        response.error = "web requests need libcurl, which cannot be loaded";
        return response;
    }
    CURL* curl = lib->curl_easy_init();
    if (!curl) {
        response.error = "could not start a web request";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    lib->curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    lib->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Worker threads must not get signals for name-resolution timeouts.
    lib->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    lib->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    CURLcode code = lib->curl_easy_perform(curl);
    lib->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    lib->curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : lib->curl_easy_strerror(code);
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
    CurlHttpClient() = default;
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
