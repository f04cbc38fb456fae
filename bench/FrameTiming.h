// What the frame benchmarks share: each frame timed on its own (for the median and the 99th
// percentile, in microseconds), and the yardstick beside them, a copy of one frame's pixels.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/render/Renderer.h"

namespace benchframes {

template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> us;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

inline void timePixelCopy(benchmark::State& state, int width, int height) {
    platform::Renderer renderer(width, height);
    std::size_t bytes = static_cast<std::size_t>(renderer.strideBytes()) * static_cast<std::size_t>(renderer.height());
    std::vector<unsigned char> copy(bytes);
    timeFrames(state, [&] {
        std::memcpy(copy.data(), renderer.pixels(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
}

}  // namespace benchframes
