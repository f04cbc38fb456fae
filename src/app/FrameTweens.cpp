#include "app/FrameTweens.h"

#include <cmath>

#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

using platform::DisplayObjectPtr;

double tweenStepSize(double d) {
    if (d > 230) return 30;
    if (d > 150) return 23;
    if (d > 80) return 15;
    if (d > 40) return 12;
    return 4;
}

TweenAxisSteps tweenAxisSteps(double dx, double dy) {
    dx = std::fabs(dx);
    dy = std::fabs(dy);
    double larger = std::max(dx, dy);
    if (larger <= 0) return {};
    double step = tweenStepSize(larger);
    auto share = [&](double smaller) { return std::floor(step * smaller / larger * 10) / 10; };
    // Equal distances: y takes the full step.
    if (dy >= dx) return {dx > 0 ? share(dx) : 0, step};
    return {step, dy > 0 ? share(dy) : 0};
}

double cutToTenth(double v) { return std::floor(v * 10) / 10; }

namespace {

// Moves toward the target by at most `step`, never past it.
double approach(double from, double to, double step) {
    if (from < to) return std::min(from + step, to);
    if (from > to) return std::max(from - step, to);
    return from;
}

void runEndAction(const DisplayObjectPtr& object, const std::string& name) {
    if (name.empty()) return;
    if (auto* target = dynamic_cast<platform::NamedMethods*>(object.get())) target->invoke(name, platform::Value());
}

}  // namespace

void FrameTweens::stop(const platform::DisplayObject& object) {
    for (TweenSlot& s : targets_)
        if (!s.done && s.obiect.lock().get() == &object) s.done = true;
}

int FrameTweens::running() const {
    int n = 0;
    for (const TweenSlot& s : targets_) n += s.done ? 0 : 1;
    return n;
}

void FrameTweens::finishNow(int index) {
    TweenSlot& slot = targets_[index];
    if (slot.done) return;
    // Copies first: the end action may start tweens that reuse this very slot.
    slot.done = true;
    DisplayObjectPtr object = slot.obiect.lock();
    std::string callEnd = slot.callEnd;
    bool remove = slot.removeAtEnd;
    if (!object) return;
    object->setPosition(slot.futureX, slot.futureY);
    runEndAction(object, callEnd);
    if (remove && object->parent()) object->removeFromParent();
}

void FrameTweens::newFrameTarget(const DisplayObjectPtr& object, double rotating, double targetX, double targetY,
                                 bool removeAtEnd, double startX, double startY, bool playSound, std::string callEnd) {
    if (targetNr_ > kSlots - 1) targetNr_ = 0;
    // The slot is claimed before the old tween's end action runs, so a tween that the end
    // action starts goes to the next slot instead of being overwritten here.
    int index = targetNr_++;
    // Bounded: an end action that keeps refilling this slot cannot hold the start forever.
    for (int guard = 0; guard < kSlots && !targets_[index].done; ++guard) finishNow(index);

    TweenSlot& slot = targets_[index];
    slot = TweenSlot{};
    slot.obiect = object;
    slot.playSound = playSound;
    slot.rotating = rotating;
    slot.frames = 0;
    slot.callEnd = std::move(callEnd);
    slot.futureX = cutToTenth(targetX);
    slot.futureY = cutToTenth(targetY);
    slot.removeAtEnd = removeAtEnd;
    slot.done = !object;
    if (object) {
        if (startX != kKeep) object->setX(cutToTenth(startX));
        if (startY != kKeep) object->setY(cutToTenth(startY));
    }
    if (options_.android && playSound && clickAllowed()) click();

    // An earlier tween of the same object ends where it was heading; the new one starts there.
    if (!object) return;
    for (int i = 0; i < kSlots; ++i) {
        if (i == index || targets_[i].done) continue;
        if (targets_[i].obiect.lock() == object) finishNow(i);
    }
}

void FrameTweens::step(int index) {
    TweenSlot& slot = targets_[index];
    ++slot.frames;
    DisplayObjectPtr object = slot.obiect.lock();
    if (!object || !object->onStage()) {
        slot.done = true;
        return;
    }
    double x = object->x(), y = object->y();
    TweenAxisSteps s = tweenAxisSteps(slot.futureX - x, slot.futureY - y);
    slot.speedX = s.x;
    slot.speedY = s.y;
    x = approach(x, slot.futureX, s.x);
    y = approach(y, slot.futureY, s.y);
    object->setPosition(x, y);
    if (slot.rotating > 0) object->setRotation(object->rotation() + 1);

    bool arrived = std::floor(x) == std::floor(slot.futureX) && std::floor(y) == std::floor(slot.futureY);
    if (!arrived && slot.frames <= kMaxFrames) return;

    slot.done = true;
    std::string callEnd = slot.callEnd;
    bool remove = slot.removeAtEnd;
    bool sound = slot.playSound;
    if (!remove) object->setPosition(slot.futureX, slot.futureY);
    runEndAction(object, callEnd);
    if (remove && object->parent()) object->removeFromParent();
    if (!options_.android && sound && clickAllowed()) click();
}

void FrameTweens::onFrameActions() {
    // By index over fixed slots: a tween started by an end action lands in a slot of the
    // ring and is stepped when the loop reaches it (this pass or the next).
    for (int i = 0; i < kSlots; ++i)
        if (!targets_[i].done) step(i);
}

}  // namespace app
