// The scene's step tween engine: a ring of 21 slots, each moving one display object toward a
// target in straight steps whose size depends on the remaining distance. Stepped by the
// scene's frame actions (twice a frame in the foreground, once in the background). End
// actions are methods of the moved object called by name; they may start tweens of their
// own, so starting and stepping are both safe to re-enter.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace app {

// One running or finished tween.
struct TweenSlot {
    std::weak_ptr<platform::DisplayObject> obiect;
    bool playSound = false;
    double rotating = 0;  // above 0: turn by 1 degree every step
    int frames = 0;       // steps taken so far
    std::string callEnd;  // method of the object run at the end; empty = none
    double futureX = 0, futureY = 0;
    bool removeAtEnd = false;
    bool done = true;
    double speedX = 0, speedY = 0;  // the step of the latest step on each axis
};

// The step size for the larger remaining distance: 30, 23, 15, 12 or 4 units.
double tweenStepSize(double largerDistance);

struct TweenAxisSteps {
    double x = 0;
    double y = 0;
};
// The step on each axis for remaining distances dx, dy (absolute values): the larger axis
// takes the full step, the other its share cut to one decimal, so both arrive together.
TweenAxisSteps tweenAxisSteps(double dx, double dy);

// Cut down to one decimal (floor, as targets are kept).
double cutToTenth(double v);

class FrameTweens {
public:
    static constexpr int kSlots = 21;
    static constexpr int kMaxFrames = 200;
    // A start coordinate of this value leaves that coordinate as it is.
    static constexpr double kKeep = -500;

    struct Options {
        bool android = false;                   // the click plays at the start, not at the end
        std::function<bool()> soundAllowed;     // the scene's sndAllow
        std::function<void()> playClick;        // the click effect
    };

    explicit FrameTweens(Options options) : options_(std::move(options)) {}

    // Starts a tween; see the header comment for start coordinates.
    void newFrameTarget(const platform::DisplayObjectPtr& object, double rotating, double targetX, double targetY,
                        bool removeAtEnd, double startX = kKeep, double startY = kKeep, bool playSound = false,
                        std::string callEnd = {});
    // One step of every unfinished tween, in slot order.
    void onFrameActions();

    const std::array<TweenSlot, kSlots>& targets() const { return targets_; }
    int targetNr() const { return targetNr_; }
    // Unfinished tweens.
    int running() const;
    // The unfinished tweens of `object` end where the object stands, without their end
    // actions (a window sent away while it still slides in).
    void stop(const platform::DisplayObject& object);

private:
    // Puts a tween's object on its target, runs its end action and removal, marks it done.
    void finishNow(int index);
    void step(int index);
    bool clickAllowed() const { return options_.soundAllowed && options_.soundAllowed(); }
    void click() const {
        if (options_.playClick) options_.playClick();
    }

    Options options_;
    std::array<TweenSlot, kSlots> targets_{};
    int targetNr_ = 0;
};

}  // namespace app
