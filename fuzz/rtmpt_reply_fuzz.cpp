// Fuzzes the RTMP tunnel's handling of the server's HTTP replies: the input is a run of
// replies (a control byte: status and whether the client sends; two bytes of length; the
// body), answered one by one to whatever request the tunnel has open. The tunnel never keeps
// two requests in flight, hands on no more bytes than the replies held, and a tunnel that
// closes by itself says why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/rtmp/RtmptTransport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::RtmptTransport;
    static const int kStatuses[] = {200, 200, 200, 200, 404, 500, 302, 0};
    platform::ManualClock clock;
    platform::FakeHttpClient http;
    RtmptTransport tunnel(http, clock, "127.0.0.1", 18080);
    std::vector<std::uint8_t> received;
    std::size_t bodyBytes = 0;
    const std::uint8_t outgoing[] = {3, 0, 0, 0, 1};

    std::size_t at = 0;
    while (at + 3 <= size && tunnel.state() != RtmptTransport::State::Closed) {
        const std::uint8_t control = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        at += 3;
        if (control & 0x08) tunnel.send(outgoing, sizeof outgoing);
        tunnel.poll(received);
        if (http.open().size() > 1) std::abort();
        if (http.open().empty()) {
            clock.advance(RtmptTransport::kMaxPollDelayMs);
            tunnel.poll(received);
            if (http.open().empty()) std::abort();  // an open tunnel always asks for more
        }
        platform::HttpResponse reply;
        reply.status = kStatuses[control & 0x07];
        if (reply.status == 0) reply.error = "connection lost";
        reply.body.assign(reinterpret_cast<const char*>(data + at), length);
        bodyBytes += length;
        at += length;
        http.respond(reply);
        if (tunnel.state() == RtmptTransport::State::Closed && tunnel.error().empty()) std::abort();
        tunnel.poll(received);
    }
    if (received.size() > bodyBytes) std::abort();
    tunnel.close();
    return 0;
}
