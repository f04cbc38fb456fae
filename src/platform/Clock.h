// Time for the whole client. The application uses SystemClock; tests use ManualClock and
// step milliseconds exactly, with no sleeping.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds that keep counting while the machine sleeps.
    virtual std::int64_t nowMs() const = 0;
    // Wall-clock milliseconds since 1970-01-01 UTC (for dates and time stamps).
    virtual double epochMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMs() const override;
    double epochMs() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 0, double epochStartMs = 1.7e12)
        : now_(startMs), epochBase_(epochStartMs - static_cast<double>(startMs)) {}
    std::int64_t nowMs() const override { return now_; }
    double epochMs() const override { return epochBase_ + static_cast<double>(now_); }
    void advance(std::int64_t ms) { now_ += ms; }
    // Moves the wall clock only (a change of the system time), not the monotonic one.
    void shiftWallClock(double ms) { epochBase_ += ms; }

private:
    std::int64_t now_;
    double epochBase_;
};

}  // namespace platform
