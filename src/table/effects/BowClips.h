// The bow `bow` and its arrow `bowArrow` as drawn by their timelines: the bow pops up and draws
// its string back with the arrow on it, lets go at its 50th frame, its string shaking, and fades
// away by its 100th; the arrow waits on its first frame while it flies, and from its second,
// stuck in the seat, it shivers, stays, and fades out by its last.
#pragma once

#include <functional>
#include <memory>

#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"

namespace table::effects {

class BowClip : public platform::Sprite {
public:
    static std::shared_ptr<BowClip> create();
    // Frame 1 to the bow's last.
    void showFrame(int frame);
    platform::ShapePtr picture;
};

class ArrowClip : public platform::Sprite, public platform::NamedMethods {
public:
    // `landed` runs when the flight's tween ends (its end action "endFrameTarget").
    static std::shared_ptr<ArrowClip> create(std::function<void()> landed);
    // Frame 1 while it flies, 2 to the arrow's last once it has landed.
    void showFrame(int frame);
    bool invoke(std::string_view name, const platform::Value& args) override;
    platform::ShapePtr picture;

private:
    explicit ArrowClip(std::function<void()> landed) : landed_(std::move(landed)) {}
    void endFrameTarget(const platform::Value&);
    std::function<void()> landed_;
};

}  // namespace table::effects
