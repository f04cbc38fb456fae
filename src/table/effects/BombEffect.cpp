/*
 * Plays a thrown bomb from launch to the panel's return. BombThrow holds the timing and the
 * pieces' motion, and each call of frame() advances it once and then copies its state to the
 * display. The burst follows the fuse count, not the end of the flight's tween. The target is held
 * weakly, so each stage after the launch has to cope with a panel that is gone.
 */
#include "table/effects/BombEffect.h"

#include <string>

#include "app/FrameTweens.h"
#include "app/Scene.h"
#include "app/windows/WindowKit.h"
#include "platform/display/Bitmap.h"
#include "platform/render/Renderer.h"
#include "table/effects/ItemDrawing.h"

namespace table::effects {

namespace {

// One piece: the panel's picture shown at the piece size, masked to the piece's cell and
// covered by its blood.
platform::SpritePtr makePiece(int piece, const std::shared_ptr<const platform::Image>& picture) {
    auto holder = std::make_shared<platform::Sprite>();
    holder->setName("clip" + std::to_string(piece));
    auto content = std::make_shared<platform::Sprite>();
    auto shown = std::make_shared<platform::Bitmap>(picture);
    // Stretches the 104 x 74 snapshot to 180 x 135, the size the 450 x 450 mask square also gets
    // from its scales of 0.4 and 0.3, so that cut and picture line up.
    shown->setScaleX(kPieceWidth / kSnapshot.width);
    shown->setScaleY(kPieceHeight / kSnapshot.height);
    auto blood = std::make_shared<platform::Shape>();
    drawBlood(blood->graphics(), piece);
    auto mask = std::make_shared<platform::Shape>();
    mask->setName("mask" + std::to_string(piece));
    drawPieceMask(mask->graphics(), piece);
    for (const auto& drawn : {static_cast<platform::DisplayObjectPtr>(blood), static_cast<platform::DisplayObjectPtr>(mask)}) {
        drawn->setScaleX(kMaskScaleX);
        drawn->setScaleY(kMaskScaleY);
    }
    content->addChild(shown);
    content->addChild(blood);
    content->setMask(mask);
    holder->addChild(content);
    // The mask sits beside the content in the holder, so moving the holder moves both and the cut
    // stays in place on the picture.
    holder->addChild(mask);
    return holder;
}

}  // namespace

// The state draws from the member because the parameter has been moved from by then; random_ must
// therefore stay declared before state_.
BombEffect::BombEffect(app::WindowKit& kit, RandomFraction random)
    : ThrownEffect(kit), random_(std::move(random)), state_(random_) {}

std::shared_ptr<BombEffect> BombEffect::create(app::WindowKit& kit, RandomFraction random) {
    std::shared_ptr<BombEffect> e(new BombEffect(kit, std::move(random)));
    e->setName("boom");
    e->setMouseChildren(false);
    return e;
}

void BombEffect::breakIt(const seats::SeatPanelPtr& target, const seats::SeatPanelPtr& thrower) {
    clip = target;
    // Both ends get the same offset: a thrower's panel at (100, 200) starts the bomb at (185,
    // 250).
    const BombFlight flight = bombFlight({thrower->x(), thrower->y()}, {target->x(), target->y()});
    bomba = BombClip::create(random_);
    bomba->setPosition(flight.to.x, flight.to.y);
    bomba->setScale(flight.scale);
    bomba->setRotation(flight.rotation);
    addChild(bomba);
    kit_.scene().tweens().newFrameTarget(bomba, 1, flight.to.x, flight.to.y, false, flight.from.x, flight.from.y);
    startFrames();
}

void BombEffect::breakIt2() {
    auto target = clip.lock();
    if (bomba) bomba->removeFromParent();
    bomba.reset();
    if (!target) {
        finish();
        return;
    }
    // One picture is taken while the panel still shows, and all eight pieces share it.
    auto picture = std::make_shared<const platform::Image>(
        platform::snapshot(*target, static_cast<int>(kSnapshot.width), static_cast<int>(kSnapshot.height)));
    for (int i = 0; i < kPieceCount; ++i) {
        pieces[static_cast<std::size_t>(i)] = makePiece(i + 1, picture);
        addChild(pieces[static_cast<std::size_t>(i)]);
    }
    // The offsets are still zero, so this lays the pieces exactly over the panel before it is
    // hidden; without it they would wait at the effect's origin until the next frame.
    movePieces();
    target->setVisible(false);
}

void BombEffect::frame() {
    const BombThrow::Event event = state_.frame();
    switch (event) {
        // The fuse starts at 1, so the burst comes on the 199th call.
        case BombThrow::Event::Burst:
            if (bomba) bomba->flameOut();
            breakIt2();
            return;
        case BombThrow::Event::PanelBack: panelBack(); return;
        case BombThrow::Event::None: break;
    }
    if (state_.phase() == BombThrow::Phase::Flying) {
        if (bomba) bomba->showFrame(state_.fuseFrame());
    } else {
        movePieces();
    }
}

void BombEffect::movePieces() {
    auto target = clip.lock();
    if (!target) return;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& holder = pieces[i];
        if (!holder) continue;
        const BurstPiece& p = state_.pieces()[i];
        if (p.gone) {
            holder->removeFromParent();
            pieces[i].reset();
            continue;
        }
        // Offsets are added to the panel's present position, so the pieces follow a panel that
        // moves.
        holder->setPosition(target->x() + p.offset.x, target->y() + p.offset.y);
        holder->setAlpha(p.alpha);
    }
}

void BombEffect::panelBack() {
    // Takes off the pieces that the last fade step marked as gone before the panel shows again.
    movePieces();
    if (auto target = clip.lock()) target->setVisible(true);
    finish();
}

}  // namespace table::effects
