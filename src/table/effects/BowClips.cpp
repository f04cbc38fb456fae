/*
 * Turns a frame number into the look of the bow or the arrow, with the curves computed here
 * instead of stored pictures. Neither clip counts frames itself: the caller passes them in. The
 * arrow also receives the end of its flight by name through invoke and passes it on to the
 * callback it was created with.
 */
#include "table/effects/BowClips.h"

#include <algorithm>
#include <cmath>

#include "table/effects/BowShot.h"
#include "table/effects/ItemDrawing.h"

namespace table::effects {

namespace {

constexpr int kBowPopFrames = 8;        // it grows to its size
constexpr int kBowFullFrame = 44;       // the string is drawn all the way back
constexpr int kBowFadeFrom = 70;
constexpr double kArrowSunk = 10;       // the head in the seat
constexpr int kArrowShiverFrames = 24;
constexpr int kArrowFadeFrames = 40;

// How far `at` lies between the two ends, from 0 to 1; the ends must differ, or it divides by
// zero.
double share(double from, double to, double at) { return std::clamp((at - from) / (to - from), 0.0, 1.0); }

// After it lets go the string swings forward and back, less each time.
double shakingPull(int sinceRelease) {
    // Starts at 0.3 of the full pull; one frame later it is about -0.08 of it, past the rest
    // position.
    return kBowFullPull * 0.3 * std::cos(sinceRelease * 1.9) * std::exp(-sinceRelease / 5.0);
}

// Names a clip, gives it its one drawn picture and shows its first frame.
template <class Clip>
std::shared_ptr<Clip> dressed(std::shared_ptr<Clip> clip, const char* name) {
    clip->setName(name);
    clip->setMouseChildren(false);
    clip->picture = std::make_shared<platform::Shape>();
    clip->addChild(clip->picture);
    // Comes last because showFrame draws into the picture.
    clip->showFrame(1);
    return clip;
}

}  // namespace

std::shared_ptr<BowClip> BowClip::create() { return dressed(std::make_shared<BowClip>(), "bomba"); }

void BowClip::showFrame(int frame) {
    const double pop = share(0, kBowPopFrames, frame);
    picture->setScale(0.4 + 0.6 * pop);
    // The smaller value wins, so one line serves both the growing in and the fading out.
    setAlpha(std::min(pop, 1 - share(kBowFadeFrom, kBowLastFrame, frame)));
    if (frame < kArrowShotFrame) {
        // Eases the pull in and out between frames 4 and 44: at frame 24 s is 0.5 and the string
        // is half drawn.
        const double s = share(kBowPopFrames / 2.0, kBowFullFrame, frame);
        drawBow(picture->graphics(), kBowFullPull * s * s * (3 - 2 * s), true);
    } else {
        drawBow(picture->graphics(), shakingPull(frame - kArrowShotFrame), false);
    }
}

std::shared_ptr<ArrowClip> ArrowClip::create(std::function<void()> landed) {
    return dressed(std::shared_ptr<ArrowClip>(new ArrowClip(std::move(landed))), "arrow");
}

void ArrowClip::showFrame(int frame) {
    if (frame <= 1) {
        drawArrow(picture->graphics(), 0);
        return;
    }
    drawArrow(picture->graphics(), kArrowSunk);
    const int since = frame - kArrowLandedFrame;
    // Turns the picture, not the clip, so the angle of flight is kept. By frame 24 the swing is
    // under 0.15 degrees, so the cut to 0 does not show.
    picture->setRotation(since < kArrowShiverFrames ? 8 * std::sin(since * 1.7) * std::exp(-since / 6.0) : 0);
    setAlpha(1 - share(kArrowLastFrame - kArrowFadeFrames, kArrowLastFrame, frame));
}

bool ArrowClip::invoke(std::string_view name, const platform::Value& args) {
    static const platform::MethodTable<ArrowClip> methods("bowArrow", {{"endFrameTarget", &ArrowClip::endFrameTarget}});
    return methods.invoke(*this, name, args);
}

void ArrowClip::endFrameTarget(const platform::Value&) {
    if (landed_) landed_();
}

}  // namespace table::effects
