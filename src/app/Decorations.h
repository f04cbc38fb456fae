// The small self-animating decorations of the layout: they move on every frame by
// themselves and have no other behaviour.
//   Spinner      (`rotating_load_163`)  turns 5 degrees a frame;
//   ChipSpinner  (`chipMovieGraph_136`) turns its child `chip` 0.5 degree a frame;
//   Drip         (`picatura_11`)        a looping clip that starts at a random frame 2..31,
//                                       so that copies run out of step;
//   CheckBox     (`ccheckbox_45`)       two frames, each tap moves to the other one.
#pragma once

#include <functional>
#include <memory>

#include "platform/display/MovieClip.h"

namespace app {

class Spinner : public platform::Sprite {
public:
    static constexpr double kDegreesPerFrame = 5;
    static std::shared_ptr<Spinner> create(double radius = 26);
};

class ChipSpinner : public platform::Sprite {
public:
    static constexpr double kDegreesPerFrame = 0.5;
    static std::shared_ptr<ChipSpinner> create(double radius = 30);
    const platform::SpritePtr& chip() const { return chip_; }

private:
    platform::SpritePtr chip_;
};

class Drip : public platform::MovieClip {
public:
    static constexpr int kFrames = 31;
    // `pick(lo, hi)` draws a whole number in [lo, hi]; the default uses a random engine.
    using Pick = std::function<int(int lo, int hi)>;
    static std::shared_ptr<Drip> create(Pick pick = {});

private:
    void advance();
    Pick pick_;
    bool started_ = false;
};

class CheckBox : public platform::MovieClip {
public:
    static std::shared_ptr<CheckBox> create(double size = 28);
    bool checked() const { return currentFrame() == 2; }
};

}  // namespace app
