// The frame loop of the client. One frame: poll input (window events become stage events)
// -> run the pollers (network clients' non-blocking polls) -> run due timers -> broadcast
// the frame event -> render (unless headless): only the areas that changed are drawn and
// uploaded, and a frame in which nothing changed is neither drawn nor shown again. The same runtime runs in a window (SDL2)
// or headless (no window, no audio, no video driver) for tests and CI; on a ManualClock a
// test steps frames and milliseconds exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/Timers.h"
#include "platform/display/Stage.h"

namespace platform {

class Renderer;
class Window;

class Runtime {
public:
    static constexpr int kFrameRate = 30;

    struct Options {
        bool headless = true;
        int width = 1088;  // the stage (and window) size in pixels
        int height = 640;
        std::string title = "Poker";
        // Headless runs can skip drawing altogether; screenshots then draw on demand.
        bool renderHeadless = false;
    };

    // The clock must outlive the runtime.
    Runtime(const Options& options, Clock& clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Window mode needs a video driver; false (and the reason in `error`) when SDL could
    // not open the window. A headless runtime needs no start.
    bool openWindow(std::string* error = nullptr);

    Stage& stage() { return *stage_; }
    const StagePtr& stagePtr() const { return stage_; }
    Clock& clock() { return clock_; }
    TimerQueue& timers() { return timers_; }
    bool headless() const { return options_.headless; }

    using PollerId = std::uint64_t;
    // Called once a frame, after input and before timers. May be added and removed from
    // inside a poll; a poller added during the run waits for the next frame.
    PollerId addPoller(std::function<void()> poll);
    void removePoller(PollerId id);

    // One frame now.
    void runFrame();
    // Advances a ManualClock by one frame interval (33 or 34 ms, so 30 frames make exactly
    // one second) and runs one frame; repeated `frames` times. With another clock it just runs
    // the frames. Moving the manual clock by hand in between is allowed.
    void step(int frames = 1);
    // Runs frames at kFrameRate until quit() or, when maxFrames >= 0, that many frames.
    // Returns the number of frames run.
    std::uint64_t run(std::int64_t maxFrames = -1);
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    std::uint64_t frameCount() const { return frames_; }
    // Frames in which something changed and was drawn.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The start time of frame n, in ms after the first frame (n * 1000 / kFrameRate, rounded down).
    static std::int64_t frameOffsetMs(std::uint64_t n) { return static_cast<std::int64_t>(n * 1000 / kFrameRate); }

    // Draws the stage now and returns its picture (also in headless mode).
    Image renderToImage();
    // Writes the last drawn frame (drawing one when none was drawn) as PNG.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);

private:
    void pollInput();
    void render();

    Options options_;
    Clock& clock_;
    ManualClock* manual_;
    TimerQueue timers_;
    StagePtr stage_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Window> window_;
    struct Poller {
        PollerId id;
        std::function<void()> poll;
        bool removed = false;
    };
    std::vector<Poller> pollers_;
    PollerId nextPoller_ = 1;
    std::uint64_t frames_ = 0;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t steps_ = 0;
    bool quit_ = false;
    bool shown_ = false;
};

}  // namespace platform
