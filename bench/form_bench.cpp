// Gateway replies decoded per second: a reply of many distinct names through the form decoder
// and into a Value record, as the services read them. The cost must stay linear in the reply.
// The worst replies that the gateway's default caps let through, and one they stop, show what
// a hostile server can cost the frame that decodes its reply: well under a frame (33 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"

using namespace platform;

namespace {

std::string reply(int names) {
    std::string out;
    for (int i = 0; i < names; ++i) {
        if (i) out += '&';
        out += "field" + std::to_string(i) + "=value+" + std::to_string(i);
    }
    return out;
}

void BM_DecodeReplyToValue(benchmark::State& state) {
    const std::string text = reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FormDecodeResult r = form::decode(text);
        Value v = r.data->toValue();
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_DecodeReplyToValue)->Arg(100)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The largest reply the default caps accept: every field, every byte, all of it escaped text.
std::string replyAtTheCaps(const ReplyLimits& limits) {
    const std::size_t perField = limits.maxBytes / limits.maxFields;
    std::string out;
    for (std::size_t i = 0; i < limits.maxFields; ++i) {
        std::string field = (i ? "&f" : "f") + std::to_string(i) + "=";
        while (field.size() + 6 <= perField) field += "%C8%99";
        out += field;
    }
    return out;
}

void BM_GatewayReplyAtTheCaps(benchmark::State& state) {
    const ReplyLimits limits;
    const std::string text = replyAtTheCaps(limits);
    for (auto _ : state) {
        FormDecodeResult r = Gateway::decodeReply(text, limits);
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        Value v = r.data->toValue();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_GatewayReplyAtTheCaps)->Unit(benchmark::kMillisecond);

// A reply of the byte cap made of empty fields: refused at the field cap.
void BM_GatewayReplyOverTheFieldCap(benchmark::State& state) {
    const ReplyLimits limits;
    std::string text;
    while (text.size() + 2 <= limits.maxBytes) text += "a&";
    for (auto _ : state) {
        FormDecodeResult r = Gateway::decodeReply(text, limits);
        if (r.ok()) state.SkipWithError("a reply over the field cap was accepted");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_GatewayReplyOverTheFieldCap)->Unit(benchmark::kMillisecond);

}  // namespace
