/*
 * Cuts the chat bubble's text and computes, tick by tick, the turn bar's height and the emoticon's
 * offset; the callers own the timers and call `tick` once per period.
 */
#include "table/seats/SeatOverlays.h"

#include <algorithm>

#include "table/protocol/TableCalls.h"

namespace table::seats {

std::string bubbleText(std::string_view text) {
    std::string shown = protocol::firstCharacters(text, kBubbleCharacters);
    if (shown.size() < text.size()) shown += "..";
    return shown;
}

double TurnTimeBar::tick() {
    if (done_) return 0;
    // Elapsed time is taken before the count goes up: with 30 s, tick 1 gives 62 and tick 76 (15 s
    // elapsed) gives 31.
    const double elapsed = ticks_ * (kTickMs / 1000.0);
    double height = totalSeconds_ > 0 ? kFullHeight * (totalSeconds_ - elapsed) / totalSeconds_ : kFullHeight;
    ++ticks_;
    done_ = ticks_ * static_cast<double>(kTickMs) >= totalSeconds_ * 1000;
    return std::max(kMinHeight, height);
}

const std::array<platform::Point, EmoticonWobble::kCycle>& EmoticonWobble::offsets() {
    static constexpr std::array<platform::Point, kCycle> cycle{{
        {1, 0}, {0.5, 0.5}, {0, 1}, {-0.5, 0.5}, {-1, 0}, {-0.5, -0.5}, {0, -1}, {0.5, -0.5},
        // the other eighteen steps rest at the place
    }};
    return cycle;
}

std::optional<platform::Point> EmoticonWobble::tick() {
    ++ticks_;
    // Tick 27 wraps round to offset 0; tick 101 is the first to return nothing.
    if (ticks_ > kTicksShown) return std::nullopt;
    return offsets()[static_cast<std::size_t>((ticks_ - 1) % kCycle)];
}

}  // namespace table::seats
