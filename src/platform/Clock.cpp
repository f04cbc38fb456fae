/*
 * Reads two system clocks in whole milliseconds, dropping the remainder: 2 s and 1999999 ns give
 * 2001.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {

// Counts from boot, so values are comparable only within one boot of the machine.
std::int64_t SystemClock::nowMs() const {
    timespec ts{};
    // CLOCK_BOOTTIME counts through suspend, unlike CLOCK_MONOTONIC.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

double SystemClock::epochMs() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace platform
