// The flying bomb `bomb`: its body, the flame `flacara_68` that burns the fuse down over its 200
// frames, and the sparks `spark_70` that fly off the fuse's tip, each starting again from the tip
// whenever its timeline comes round, until the flame is gone.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "table/effects/BombThrow.h"

namespace table::effects {

// `flacara_68`: the fuse as far as it is left, with the burning end `fitil` (its fire drawn on it).
class Flame : public platform::Sprite {
public:
    static std::shared_ptr<Flame> create();
    // Frame 1 to kFuseFrames; by the last most of the fuse is gone.
    void showFrame(int frame);
    int currentFrame() const { return frame_; }

    platform::ShapePtr rope;
    platform::SpritePtr fitil;
    platform::ShapePtr fire;

private:
    int frame_ = 0;
};

// `spark_70`.
class Spark : public platform::Shape {
public:
    // One frame on. When its timeline starts over the spark goes back to the fuse's tip, at a
    // random turn and frame; with the flame gone it removes itself instead.
    void step(const Flame* flame, const RandomFraction& random);
    int currentFrame() const { return frame_; }

private:
    void restart(const Flame& flame, const RandomFraction& random);
    int frame_ = 0;
};

class BombClip : public platform::Sprite {
public:
    static constexpr int kSparks = 4;
    static std::shared_ptr<BombClip> create(RandomFraction random);
    // The flame on `fuseFrame`, and the sparks one frame on.
    void showFrame(int fuseFrame);
    // The flame's last frame: it takes itself off the bomb (the sparks follow on their restart).
    void flameOut();

    platform::ShapePtr body;
    std::shared_ptr<Flame> flacara;  // null once it is out
    std::vector<std::shared_ptr<Spark>> sparks;

private:
    explicit BombClip(RandomFraction random) : random_(std::move(random)) {}
    RandomFraction random_;
};

}  // namespace table::effects
