// CurlHttpClient: the HttpClient of the application, on libcurl's multi interface.
//
// Transfers move on only inside poll(), which the frame loop calls; nothing here waits on a
// socket. TLS peers and host names are always verified (against the CA file of the settings
// when one is named, else the system store). Only https:// is accepted, and redirects are
// followed only to https://; plain http:// is accepted only when the client is built to
// allow it (the test peer's tunnel). A request with a body (a POST) follows redirects only
// within its origin (scheme, host and port): its body never goes to another server. Every transfer has a connect and a total time-out and a
// cap on the reply size, so a hung or endless reply never piles up. Callbacks may send and
// cancel; the client must not be destroyed from inside one of them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace platform {

class Settings;

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::string caFile;           // PEM bundle of trusted CAs; empty: the system store
        bool allowPlainHttp = false;  // accept http:// request addresses (never for redirects)
        std::string proxy;            // empty: no proxy, whatever the environment says
        int maxRedirects = 3;
    };

    // The options a deployment sets: the CA file from the setting `caFile`.
    static Options optionsFrom(const Settings& settings);
    // True when `location`, resolved against `url`, has the scheme, host and port of `url`.
    static bool sameOrigin(const std::string& url, const std::string& location);

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    Id send(HttpRequest request, Callback done) override;
    void cancel(Id id) override;
    void poll() override;
    std::size_t pending() const override;

    struct Transfer;

private:
    struct Finished {
        Id id;
        std::uint64_t serial;
        HttpResponse response;
        Callback done;
    };

    void finish(Transfer& transfer, int curlCode);
    Id queueFailure(Id id, std::string error, Callback done);
    void releaseHandle(Transfer& transfer);

    Options options_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    std::map<Id, std::unique_ptr<Transfer>> active_;
    std::deque<Finished> finished_;  // completions waiting for poll() to deliver them
    Id nextId_ = 1;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace platform
