// The scene's two window animations, one target each: the drop-in that brings a window from
// above into its home place with a few bounces (`animateWindow`), and the slide-out to the
// right that removes the window at the end (`animateWindowGone`). The scene's frame event
// calls onFrame(), which queues each running animation's step on the deferred-call queue
// under its method name, so at most one step of each runs a frame and none while the
// application is in the background; the queue then calls the step back by that name.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"

namespace app {

class WindowAnimator {
public:
    // Method names of the two steps on the scene.
    static constexpr std::string_view kDropInStep = "animateWindowFrame";
    static constexpr std::string_view kSlideOutStep = "animateWindowGoneFrame";
    static constexpr double kDropInStartY = -400;
    static constexpr double kSlideOutDistance = 1000;
    static constexpr double kSlideOutSpeed = 40;

    // Queues a step of the scene by name on the deferred-call queue.
    using QueueStep = std::function<void(std::string_view method)>;
    explicit WindowAnimator(QueueStep queue) : queue_(std::move(queue)) {}

    void animateWindow(const platform::DisplayObjectPtr& window);
    void animateWindowGone(const platform::DisplayObjectPtr& window);
    // The scene's frame event.
    void onFrame();
    // The steps, run by the queue.
    void animateWindowFrame();
    void animateWindowGoneFrame();

    bool droppingIn() const { return !dropIn_.target.expired(); }
    bool slidingOut() const { return !slideOut_.target.expired(); }
    platform::DisplayObjectPtr dropInTarget() const { return dropIn_.target.lock(); }
    platform::DisplayObjectPtr slideOutTarget() const { return slideOut_.target.lock(); }

private:
    struct DropIn {
        std::weak_ptr<platform::DisplayObject> target;
        double homeX = 0, homeY = 0;
        double direction = 1;
        double etapa = 0, speed = 0;
    };
    struct SlideOut {
        std::weak_ptr<platform::DisplayObject> target;
        double endX = 0;
        double direction = 1;
    };
    void writeStage(platform::DisplayObject& window) const;

    QueueStep queue_;
    DropIn dropIn_;
    SlideOut slideOut_;
};

}  // namespace app
