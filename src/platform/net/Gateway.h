// Gateway: requests to the HTTPS gateway scripts. Every request is a POST of form-encoded
// fields to "https://" + host + path + "?rand=" + a random real in [0, 100000) (it only
// defeats caches), and its reply is decoded as form-encoded name=value pairs.
//
// A completion hands the caller either the decoded reply (the completion handler) or an IO
// error (the IO-error handler): a transport failure, an HTTP status outside 2xx, a reply over
// its caps, or a reply that is not form-encoded (an HTML error page, binary data). Never both,
// never neither, unless the request is cancelled. Time-outs are the HTTP client's; nothing
// here retries.
//
// Each request states what its reply may hold (ReplyLimits): the HTTP client stops reading at
// the byte cap and decoding stops at the field cap, so a hostile or broken reply costs at most
// that much memory and time on the frame that decodes it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/net/FormCodec.h"
#include "platform/net/HttpClient.h"

namespace platform {

class Settings;

struct GatewayError {
    int status = 0;     // HTTP status when a reply arrived, else 0
    std::string error;  // why the reply cannot be used
};

// The caps of one reply. The defaults fit the scripts' form replies: the largest, the start-up
// reply, holds some 410 fields in a few tens of KiB. A request that carries more (a picture
// upload's reply does not) states its own.
struct ReplyLimits {
    std::size_t maxBytes = 1u << 20;
    std::size_t maxFields = 4096;
};

class Gateway {
public:
    using CompleteHandler = std::function<void(const FormData& reply)>;
    using IOErrorHandler = std::function<void(const GatewayError& error)>;

    static constexpr const char* kContentType = "application/x-www-form-urlencoded";

    // Requests go to the setting `servicesHost` unless a call names another host.
    Gateway(HttpClient& http, const Settings& settings);
    Gateway(HttpClient& http, std::string servicesHost);

    HttpClient::Id post(std::string_view path, const FormPairs& fields, CompleteHandler complete,
                        IOErrorHandler onIOError, ReplyLimits limits = {});
    HttpClient::Id postTo(std::string_view host, std::string_view path, const FormPairs& fields,
                          CompleteHandler complete, IOErrorHandler onIOError, ReplyLimits limits = {});
    // Drops a request: neither handler is called.
    void cancel(HttpClient::Id id) { http_.cancel(id); }

    // The request, as sent (exposed for tests of callers).
    static HttpRequest buildRequest(std::string_view host, std::string_view path, const FormPairs& fields,
                                    const ReplyLimits& limits = {});
    // The decoded reply, or why it cannot be used.
    static FormDecodeResult decodeReply(std::string_view body, const ReplyLimits& limits);
    // A fresh random real in [0, 100000) as decimal text with its fraction, e.g. "48213.07421875".
    static std::string randomQueryValue();

    const std::string& servicesHost() const { return servicesHost_; }

private:
    HttpClient& http_;
    std::string servicesHost_;
};

}  // namespace platform
