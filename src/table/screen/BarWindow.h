// `barWINDOW`: the buy-in slider: the amount text `txt` above a 340-unit track `nobut` with its
// knob `but`. Dragging the knob, or pressing the track (which puts the knob under the finger
// first), sets the amount once at the press and once a frame until the release, wherever the
// release happens.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "table/screen/BuyInBounds.h"

namespace table {

class BarWindow : public platform::Sprite {
public:
    static constexpr double kKnobWidth = 2 * BuyInBar::kTouchOffset;
    static std::shared_ptr<BarWindow> create();
    ~BarWindow() override;

    void initWindow(double value, double max, double min);
    const BuyInBar& state() const { return bar_; }
    bool dragging() const { return dragging_; }

    platform::TextFieldPtr txt;
    platform::SpritePtr but, nobut;

private:
    BarWindow() = default;
    void build();
    void startDrag(double grabOffset);
    void dragStep();
    void stopDrag();
    void show();

    BuyInBar bar_;
    bool dragging_ = false;
    double grab_ = 0;
    platform::ListenerId frame_ = 0, release_ = 0;
    std::weak_ptr<platform::DisplayObject> releaseOn_;
    platform::ShapePtr fill_;
};

}  // namespace table
