/*
 * Plays a bow shot: the bow appears at the place and angle BowShot works out, an arrow leaves it,
 * and both are removed when BowShot says so. Two inputs drive the shared BowShot state, the frame
 * calls and the end of the arrow's tween. Nothing runs before breakIt has filled that state.
 */
#include "table/effects/BowEffect.h"

#include "app/FrameTweens.h"
#include "app/Scene.h"
#include "app/windows/WindowKit.h"

namespace table::effects {

std::shared_ptr<BowEffect> BowEffect::create(app::WindowKit& kit) {
    std::shared_ptr<BowEffect> e(new BowEffect(kit));
    e->setName("bowShot");
    e->setMouseChildren(false);
    return e;
}

void BowEffect::breakIt(const seats::SeatPanelPtr& target, int targetSpot, const seats::SeatPanelPtr& thrower,
                        int throwerSpot) {
    clip = target;
    // The spots go in thrower first, the reverse of this method's own parameters.
    shot_.emplace(throwerSpot, targetSpot, platform::Point{thrower->x(), thrower->y()},
                  platform::Point{target->x(), target->y()});
    bomba = BowClip::create();
    bomba->setPosition(shot_->bowPosition().x, shot_->bowPosition().y);
    bomba->setRotation(shot_->angle());
    addChild(bomba);
    startFrames();
}

void BowEffect::addArrow() {
    if (!shot_ || !bomba) return;
    // The effect owns the arrow and the arrow owns this callback, so a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<BowEffect> weak = std::static_pointer_cast<BowEffect>(self());
    arrow = ArrowClip::create([weak] {
        if (auto me = weak.lock()) me->arrowLanded();
    });
    // The bow must still exist here, since the arrow takes its start and angle from it; frame()
    // therefore adds the arrow before it removes the bow.
    arrow->setPosition(bomba->x(), bomba->y());
    arrow->setRotation(bomba->rotation());
    addChild(arrow);
    const platform::Point to = shot_->arrowTarget();
    kit_.scene().tweens().newFrameTarget(arrow, 0, to.x, to.y, false, app::FrameTweens::kKeep,
                                         app::FrameTweens::kKeep, false, "endFrameTarget");
}

void BowEffect::arrowLanded() {
    if (!shot_) return;
    shot_->arrowLanded();
    if (arrow) arrow->showFrame(shot_->arrowFrame());
}

void BowEffect::frame() {
    if (!shot_) return;
    const BowShot::Frame f = shot_->frame();
    if (bomba) bomba->showFrame(shot_->bowFrame());
    if (f.shootArrow) addArrow();
    if (f.removeBow && bomba) {
        bomba->removeFromParent();
        bomba.reset();
    }
    // Frame 1 was drawn on creation, so a flying arrow needs no redraw.
    if (arrow && shot_->arrowFrame() > 1) arrow->showFrame(shot_->arrowFrame());
    if (f.removeArrow) {
        if (arrow) arrow->removeFromParent();
        arrow.reset();
    }
    if (shot_->done()) finish();
}

}  // namespace table::effects
