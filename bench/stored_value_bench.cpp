// Stored values read back per second, as the local store reads them at start-up: records with
// many keys (up to the 4096 the store allows per object) and a plain list of the same size.
// Both should cost about the same per byte.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/store/StoredValueCodec.h"

using namespace platform;

namespace {

std::string encoded(int keysPerObject) {
    ValueObject o;
    for (int i = 0; i < keysPerObject; ++i) o.append("key" + std::to_string(i), Value(i));
    ValueArray list;
    const int objects = (1 << 18) / keysPerObject;
    for (int i = 0; i < objects; ++i) list.push_back(Value(o));
    std::string bytes;
    encodeStoredValue(Value(std::move(list)), bytes);
    return bytes;
}

void BM_DecodeStoredValue(benchmark::State& state) {
    const std::string bytes = encoded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto v = decodeStoredValue(bytes);
        if (!v) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_DecodeStoredValue)->ArgName("keysPerObject")->Arg(16)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
