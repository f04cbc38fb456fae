/*
 * Counts frames while running and returns the rate as text when a measuring span ends, otherwise
 * nothing.
 */
#include "app/FpsCounter.h"

#include <cmath>

#include "platform/Value.h"

namespace app {

std::optional<std::string> FpsCounter::onFrame(std::int64_t nowMs) {
    if (!running_) return std::nullopt;
    ++frames_;
    std::int64_t elapsed = nowMs - startMs_;
    if (elapsed <= 1000) return std::nullopt;
    // Cut, not rounded: 31 frames in 1010 ms give 30.69, shown as 30.6.
    double perSecond = std::floor(frames_ / (static_cast<double>(elapsed) / 1000) * 10) / 10;
    frames_ = 0;
    startMs_ = nowMs;
    return "FPS: " + platform::Value(perSecond).toText();
}

}  // namespace app
