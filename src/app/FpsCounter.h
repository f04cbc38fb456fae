// The debug frame-rate display (`fpsCounter`): counts frames and, once more than a second
// has passed since the count began, shows "FPS: " and floor(frames / seconds x 10) / 10,
// then starts counting again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

class FpsCounter {
public:
    void start(std::int64_t nowMs) {
        startMs_ = nowMs;
        frames_ = 0;
        running_ = true;
    }
    bool running() const { return running_; }
    // One frame; the new text when one is due.
    std::optional<std::string> onFrame(std::int64_t nowMs);

private:
    std::int64_t startMs_ = 0;
    int frames_ = 0;
    bool running_ = false;
};

}  // namespace app
