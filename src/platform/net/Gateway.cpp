/*
 * Turns a list of fields into one HTTPS POST and routes its completion to one of two handlers.
 * Both post calls end in postTo, which builds the request, hands it to the HTTP client and leaves
 * a closure behind. When the client completes the request, that closure sorts the response by
 * transport, status and decoding, in that order. No state is kept per request outside the closure,
 * and the client is held by reference, so it must outlive the gateway.
 */
#include "platform/net/Gateway.h"

#include <openssl/rand.h>

#include <charconv>
#include <cstdint>
#include <random>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

std::uint64_t random64() {
    std::uint64_t bits = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits) == 1) return bits;
    // OpenSSL's generator is not seeded (should not happen): fall back to the system's.
    std::random_device device;
    // Two draws fill the high and the low 32 bits.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Gateway::Gateway(HttpClient& http, const Settings& settings) : Gateway(http, settings.get("servicesHost")) {}

Gateway::Gateway(HttpClient& http, std::string servicesHost) : http_(http), servicesHost_(std::move(servicesHost)) {}

std::string Gateway::randomQueryValue() {
    for (;;) {
        // 53 random bits give every double in [0, 1) on an even grid.
        double unit = static_cast<double>(random64() >> 11) / 9007199254740992.0;
        double r = unit * 100000.0;
        // Whole numbers, 0 included, are drawn again: 48213.0 would print as "48213", without a
        // fraction.
        if (r >= 100000.0 || r == static_cast<double>(static_cast<std::int64_t>(r))) continue;  // keep a fraction
        char text[64];
        // Fixed format rules out an exponent for tiny values, and the shortest exact text of a
        // number in this range fits the buffer.
        auto [end, ec] = std::to_chars(text, text + sizeof text, r, std::chars_format::fixed);
        if (ec == std::errc()) return std::string(text, end);
    }
}

HttpRequest Gateway::buildRequest(std::string_view host, std::string_view path, const FormPairs& fields,
                                  const ReplyLimits& limits) {
    HttpRequest request;
    request.maxReplyBytes = limits.maxBytes;
    request.method = "POST";
    // Host and path are joined as given, without escaping, so the path must begin with "/" and
    // hold no query of its own.
    request.url = "https://" + std::string(host) + std::string(path) + "?rand=" + randomQueryValue();
    request.contentType = kContentType;
    request.body = form::encode(fields);
    return request;
}

FormDecodeResult Gateway::decodeReply(std::string_view body, const ReplyLimits& limits) {
    // The HTTP client stops at the cap already; this holds for any client.
    if (body.size() > limits.maxBytes) return FormDecodeResult{std::nullopt, "reply too large"};
    return form::decode(body, limits.maxFields);
}

HttpClient::Id Gateway::post(std::string_view path, const FormPairs& fields, CompleteHandler complete,
                             IOErrorHandler onIOError, ReplyLimits limits) {
    return postTo(servicesHost_, path, fields, std::move(complete), std::move(onIOError), limits);
}

HttpClient::Id Gateway::postTo(std::string_view host, std::string_view path, const FormPairs& fields,
                               CompleteHandler complete, IOErrorHandler onIOError, ReplyLimits limits) {
    // The closure runs after this call has returned, when the view may no longer be valid, so it
    // logs from a copy.
    std::string script(path);
    return http_.send(buildRequest(host, path, fields, limits),
                      [script, limits, complete = std::move(complete), onIOError = std::move(onIOError)](const HttpResponse& r) {
                          GatewayError failure{r.status, r.error};
                          // A reply with a bad status has an empty transport error, so the text is
                          // made here: 404 gives "HTTP status 404".
                          if (r.transportOk() && !r.ok()) failure.error = "HTTP status " + std::to_string(r.status);
                          if (r.ok()) {
                              FormDecodeResult decoded = decodeReply(r.body, limits);
                              if (decoded.ok()) {
                                  // The decoded form lives only until this handler returns; a
                                  // caller that needs it longer must copy it.
                                  if (complete) complete(*decoded.data);
                                  return;
                              }
                              failure.error = decoded.error;
                          }
                          log::warning("gateway", script + ": " + failure.error);
                          if (onIOError) onIOError(failure);
                      });
}

}  // namespace platform
