// Gateway replies decoded per second: a reply of many distinct names through the form decoder
// and into a Value record, as the services read them. The cost must stay linear in the reply.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/net/FormCodec.h"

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

}  // namespace
