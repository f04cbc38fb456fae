/*
 * Draws the flying bomb frame by frame: a fixed body, a flame that shortens the fuse, and sparks
 * that restart from the burning end. BombClip hands its flame to each spark on every step, so a
 * null flame is how the sparks learn to end. Each spark keeps its own frame count, apart from the
 * fuse's.
 */
#include "table/effects/BombClip.h"

#include "table/effects/ItemDrawing.h"

namespace table::effects {

namespace {
// The share of the fuse burnt by the flame's last frame: a stub is left at the cap.
constexpr double kBurntAtLast = 0.85;
}  // namespace

std::shared_ptr<Flame> Flame::create() {
    auto f = std::make_shared<Flame>();
    f->setName("flacara");
    f->rope = std::make_shared<platform::Shape>();
    f->fitil = std::make_shared<platform::Sprite>();
    f->fitil->setName("fitil");
    f->fire = std::make_shared<platform::Shape>();
    f->fitil->addChild(f->fire);
    f->addChild(f->rope);
    f->addChild(f->fitil);
    f->showFrame(1);
    return f;
}

void Flame::showFrame(int frame) {
    frame_ = frame;
    // Frame 1 gives 0 and frame 200 gives 0.85; frame 100 gives 0.85 * 99 / 199, about 0.42.
    const double burnt = kBurntAtLast * (frame - 1) / (kFuseFrames - 1);
    drawFuse(rope->graphics(), burnt);
    const platform::Point tip = fuseTip(burnt);
    fitil->setPosition(tip.x, tip.y);
    drawFire(fire->graphics(), frame);
}

void Spark::step(const Flame* flame, const RandomFraction& random) {
    // A spark that removed itself stays in the bomb's list, so its later steps must do nothing.
    if (!parentRaw()) return;
    // A new spark goes from 0 to 1 here and so restarts on its first step.
    frame_ = frame_ % kSparkFrames + 1;
    if (frame_ == 1) {
        if (!flame) {
            removeFromParent();
            return;
        }
        restart(*flame, random);
    }
    drawSpark(graphics(), frame_);
}

void Spark::restart(const Flame& flame, const RandomFraction& random) {
    const SparkStart s = sparkStart({flame.x(), flame.y()}, {flame.fitil->x(), flame.fitil->y()}, random);
    setPosition(s.at.x, s.at.y);
    setRotation(s.rotation);
    frame_ = s.frame;
}

std::shared_ptr<BombClip> BombClip::create(RandomFraction random) {
    std::shared_ptr<BombClip> b(new BombClip(std::move(random)));
    b->setName("bomba");
    b->setMouseChildren(false);
    b->body = std::make_shared<platform::Shape>();
    drawBombBody(b->body->graphics());
    b->addChild(b->body);
    b->flacara = Flame::create();
    b->flacara->setPosition(kFuseStart.x, kFuseStart.y);
    b->addChild(b->flacara);
    for (int i = 0; i < kSparks; ++i) {
        auto s = std::make_shared<Spark>();
        s->setName("spark");
        b->sparks.push_back(s);
        b->addChild(s);
        // Must follow addChild, since a spark without a parent ignores the step.
        s->step(b->flacara.get(), b->random_);
    }
    return b;
}

void BombClip::showFrame(int fuseFrame) {
    if (flacara) flacara->showFrame(fuseFrame);
    for (const auto& s : sparks) s->step(flacara.get(), random_);
}

void BombClip::flameOut() {
    if (!flacara) return;
    flacara->removeFromParent();
    flacara.reset();
}

}  // namespace table::effects
