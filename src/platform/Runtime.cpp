#include "platform/Runtime.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Window.h"

namespace platform {

Runtime::Runtime(const Options& options, Clock& clock)
    : options_(options),
      clock_(clock),
      manual_(dynamic_cast<ManualClock*>(&clock)),
      timers_(clock),
      stage_(std::make_shared<Stage>(std::max(1, options.width), std::max(1, options.height))) {
    // The fonts are set up while the window opens and the application builds its root.
    TextLayout::prepareFonts();
}

Runtime::~Runtime() = default;

bool Runtime::openWindow(std::string* error) {
    if (options_.headless) return true;
    if (window_) return true;
    window_ = Window::open(options_.title, stage_->stageWidth(), stage_->stageHeight(), error);
    return window_ != nullptr;
}

Runtime::PollerId Runtime::addPoller(std::function<void()> poll) {
    PollerId id = nextPoller_++;
    pollers_.push_back(Poller{id, std::move(poll)});
    return id;
}

void Runtime::removePoller(PollerId id) {
    for (Poller& p : pollers_)
        if (p.id == id) p.removed = true;
}

void Runtime::pollInput() {
    if (!window_) return;
    bool quit = false;
    window_->pollEvents(*stage_, quit);
    if (quit) quit_ = true;
}

namespace {

// Runs one step of the frame; a failure is logged and the frame goes on.
template <class F>
void contain(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        log::error("runtime", std::string(what) + " failed: " + e.what());
    } catch (...) {
        log::error("runtime", std::string(what) + " failed");
    }
}

}  // namespace

void Runtime::runFrame() {
    pollInput();
    // Pollers present at the start of the frame, by index: one added now waits a frame.
    std::size_t count = pollers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (pollers_[i].removed) continue;
        auto poll = pollers_[i].poll;  // a copy: the poll may add pollers (growing the list)
        contain("poller", poll);
    }
    std::erase_if(pollers_, [](const Poller& p) { return p.removed; });
    contain("timer", [this] { timers_.runDue(); });
    Event frame(events::kEnterFrame, false);
    DisplayObject::broadcast(frame);
    if (!options_.headless || options_.renderHeadless) render();
    ++frames_;
}

void Runtime::render() {
    if (!renderer_) renderer_ = std::make_unique<Renderer>(stage_->stageWidth(), stage_->stageHeight());
    // A frame that nothing touched is neither drawn nor shown again: the last one stands.
    const DamageRegion& changed = renderer_->renderChanges(*stage_);
    if (!changed.empty()) ++framesDrawn_;
    if (window_ && (!changed.empty() || window_->needsPresent())) {
        window_->present(renderer_->pixels(), renderer_->strideBytes(), renderer_->width(), renderer_->height(), changed.rects());
        if (!shown_) log::info("runtime", "first frame shown");
        shown_ = true;
    }
}

void Runtime::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (manual_) {
            // 33 or 34 ms, so that every 30 steps make exactly one second, also when the
            // test moves the clock itself in between.
            ++steps_;
            manual_->advance(frameOffsetMs(steps_) - frameOffsetMs(steps_ - 1));
        }
        runFrame();
    }
}

std::uint64_t Runtime::run(std::int64_t maxFrames) {
    std::uint64_t ran = 0;
    std::int64_t base = clock_.nowMs();
    std::uint64_t sinceBase = 0;
    while (!quit_ && (maxFrames < 0 || static_cast<std::int64_t>(ran) < maxFrames)) {
        ++ran;
        if (manual_) {
            step();
            continue;
        }
        runFrame();
        // Wait for the next frame's start. A frame that ran late starts the next at once; one
        // that fell far behind (a suspend, a long stall) restarts the count rather than
        // racing through the missed frames.
        ++sinceBase;
        std::int64_t due = base + frameOffsetMs(sinceBase);
        std::int64_t now = clock_.nowMs();
        if (now - due > 250) {
            base = now;
            sinceBase = 0;
        } else if (due > now) {
            std::this_thread::sleep_for(std::chrono::milliseconds(due - now));
        }
    }
    return ran;
}

Image Runtime::renderToImage() {
    render();
    return renderer_->image();
}

bool Runtime::saveScreenshot(const std::string& path, std::string* error) {
    // Headless runs draw no frames: bring the picture up to the stage as it is now (a stage
    // that did not change since the last frame drawn costs nothing).
    render();
    return renderer_->writePng(path, error);
}

}  // namespace platform
