// Vibration. The desktop has no vibrator: it reports unsupported and does nothing; callers
// test supported() (and the player's setting) before asking.
#pragma once

#include <vector>

namespace platform {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual bool supported() const = 0;
    virtual void vibrate(int ms) = 0;
};

class DesktopVibrator final : public Vibrator {
public:
    bool supported() const override { return false; }
    void vibrate(int) override {}
};

// For tests: a vibrator that is there (or not) and remembers every duration.
class FakeVibrator final : public Vibrator {
public:
    explicit FakeVibrator(bool supported = true) : supported_(supported) {}
    bool supported() const override { return supported_; }
    void vibrate(int ms) override { durations.push_back(ms); }

    std::vector<int> durations;

private:
    bool supported_;
};

}  // namespace platform
