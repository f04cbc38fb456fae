/*
 * Builds one seat's display and runs its picture loading and its hand and chat overlays. An
 * accepted picture address either starts loading or waits in `theThumb`; the guard timer later
 * loads the waiting one or repeats an unfinished one, and a finished load fades in on a second
 * timer. The callbacks hold the panel weakly, so a late one does nothing once the panel is gone.
 * Each kind of overlay has one member, and adding a new one takes the old one off first.
 */
#include "table/seats/SeatPanel.h"

#include <algorithm>

#include "app/Scene.h"
#include "app/ui/Label.h"
#include "app/windows/WindowKit.h"
#include "table/view/TableDrawing.h"

namespace table::seats {

namespace look = view::look;

namespace {
constexpr double kFadeStart = 0.2;
constexpr double kFadeStep = 0.05;
constexpr double kBoxX = 5, kBoxY = 5;
constexpr double kStampSize = 64;
constexpr double kStampScale = 0.25;
}  // namespace

std::shared_ptr<SeatPanel> SeatPanel::create(app::WindowKit& kit, platform::PictureLoader* pictures) {
    // The constructor is private, so `make_shared` could not call it.
    std::shared_ptr<SeatPanel> p(new SeatPanel(kit, pictures));
    p->build();
    return p;
}

// `guard_` and `fade_` are built from `timers_`, so `timers_` must stay declared before them in
// the class.
SeatPanel::SeatPanel(app::WindowKit& kit, platform::PictureLoader* pictures)
    : kit_(kit), timers_(kit.scene().env().timers), pictures_(pictures), guard_(timers_), fade_(timers_) {}

SeatPanel::~SeatPanel() { cancelLoad(); }

void SeatPanel::build() {
    setMouseChildren(false);
    view::drawSeatFrame(graphics(), kWidth, kHeight, imgWidth, imgHeight);
    imageHolder = std::make_shared<platform::Sprite>();
    imageHolder->setName("imageHolder");
    imageHolder->setPosition(kBoxX, kBoxY);
    addChild(imageHolder);
    uname = app::ui::makeLabel("", kWidth - 8, {.size = 13, .color = look::kName, .bold = true,
                                                .align = platform::TextAlign::Center});
    uname->setName("uname");
    uname->setPosition(4, 81);
    addChild(uname);
    credits = app::ui::makeLabel("", kWidth - 8, {.size = 12, .color = look::kChipsText, .align = platform::TextAlign::Center});
    credits->setName("credits");
    credits->setPosition(4, 95);
    addChild(credits);
    readyface = std::make_shared<platform::Sprite>();
    readyface->setName("readyface");
    auto& g = readyface->graphics();
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(look::kReady);
    g.drawCircle(0, 0, 11);
    g.endFill();
    g.lineStyle(3, 0xFFFFFF);
    g.moveTo(-5, 0);
    g.lineTo(-1, 4);
    g.lineTo(5, -4);
    g.clearLineStyle();
    readyface->setPosition(kWidth - 6, 6);
    readyface->setVisible(false);
    addChild(readyface);
}

// --- the picture --------------------------------------------------------------------

void SeatPanel::loadPic(std::string url) {
    // This also ends the retries of a failing picture: once the panel is off stage, the guard's
    // call returns here without starting the guard again.
    if (!onStage() || url.empty()) return;
    std::weak_ptr<SeatPanel> weak = std::static_pointer_cast<SeatPanel>(self());
    guard_.once(kGuardMs, [weak] {
        if (auto me = weak.lock()) me->guardCheck();
    });
    // Until the guard fires, an address only waits, and a newer one replaces it.
    if (!oktoLoad) {
        theThumb = url;
        return;
    }
    startLoad(url);
}

void SeatPanel::startLoad(std::string url) {
    // `url` must stay a copy here and in `loadPic`: the guard passes `theThumb` itself, and a
    // reference would be emptied by this line.
    theThumb.clear();
    oktoLoad = false;
    imageLoaded = false;
    lastThumb = url;
    // The old request, its fade and its bitmap all go before the new box is made, so nothing of
    // the previous picture carries on into this one.
    cancelLoad();
    fade_.stop();
    imageHolder->removeChildren();
    bitmap_.reset();
    imageHolder->setAlpha(1);
    box_ = std::make_shared<platform::Sprite>();
    imageHolder->addChild(box_);
    if (!pictures_) return;
    std::weak_ptr<SeatPanel> weak = std::static_pointer_cast<SeatPanel>(self());
    ticket_ = pictures_->load(url, [weak](const platform::PictureResult& r) {
        if (auto me = weak.lock()) me->loaded(r);
    });
}

// Three seconds after the last load was asked for: an address that waited is loaded now, and a
// load that has not finished is asked for again.
void SeatPanel::guardCheck() {
    // Must be set before `loadPic`, which would otherwise only park the address again. With
    // nothing waiting and the picture loaded, the guard is not started again.
    oktoLoad = true;
    if (!theThumb.empty()) loadPic(theThumb);
    else if (!imageLoaded && !lastThumb.empty()) loadPic(lastThumb);
}

void SeatPanel::cancelLoad() {
    if (pictures_ && ticket_) pictures_->cancel(ticket_);
    ticket_ = 0;
}

// A failed load is ignored: the guard asks again.
void SeatPanel::loaded(const platform::PictureResult& result) {
    ticket_ = 0;
    if (!result.ok() || result.image->empty() || !box_) return;
    imageLoaded = true;
    bitmap_ = std::make_shared<platform::Bitmap>(result.image, true);
    box_->addChild(bitmap_);
    // The direct `fadeStep` fits the picture and shows it at 0.25 at once; the timer then adds
    // 0.05 every 100 ms, so full opacity comes after about 1.5 s.
    imageHolder->setAlpha(kFadeStart);
    fadeStep();
    std::weak_ptr<SeatPanel> weak = std::static_pointer_cast<SeatPanel>(self());
    fade_.every(kFadeStepMs, [weak] {
        if (auto me = weak.lock()) me->fadeStep();
    });
}

void SeatPanel::fadeStep() {
    fit();
    double alpha = std::min(1.0, imageHolder->alpha() + kFadeStep);
    imageHolder->setAlpha(alpha);
    if (alpha >= 1) fade_.stop();
}

void SeatPanel::fit() {
    if (!bitmap_ || !bitmap_->image()) return;
    FittedPicture f = fitPicture(bitmap_->image()->width, bitmap_->image()->height);
    bitmap_->setWidth(f.width);
    bitmap_->setHeight(f.height);
    box_->setPosition(f.x, f.y);
}

// --- the overlays -------------------------------------------------------------------

void SeatPanel::keepTalkOnTop() {
    // The emoticon is raised last and so ends above the bubble. An overlay that has removed itself
    // is still held by its member, hence the check that this panel is its parent.
    for (const auto& top : {platform::DisplayObjectPtr(chat), platform::DisplayObjectPtr(emo)})
        if (top && top->parentRaw() == this) setChildIndex(top, numChildren() - 1);
}

void SeatPanel::addTime(double seconds) {
    if (timeBar) timeBar->kill();
    // A new turn time also ends the action label still on show.
    if (actionBar) actionBar->kill();
    timeBar = TimeBar::create(timers_);
    timeBar->setPosition(kWidth + 2, kBoxY + 7);
    addChild(timeBar);
    setChildIndex(credits, numChildren() - 1);
    timeBar->start(seconds);
    keepTalkOnTop();
}

void SeatPanel::addAction(const std::string& text) {
    if (actionBar) actionBar->kill();
    actionBar = ActionBar::create(timers_, text);
    actionBar->setPosition(kBoxX, kBoxY + imgHeight - 22);
    addChild(actionBar);
    keepTalkOnTop();
}

void SeatPanel::addWinner() {
    if (winnerOverMovie) winnerOverMovie->kill();
    winnerOverMovie = WinnerOver::create(timers_);
    // The glow goes behind all the panel's own parts, and the panel itself behind its siblings.
    addChildAt(winnerOverMovie, 0);
    if (auto p = parent()) p->setChildIndex(self(), 0);
    keepTalkOnTop();
}

void SeatPanel::addTXT(const std::string& text) {
    if (chat) chat->removeFromParent();
    chat = ChatBubble::create(kit_, timers_, text);
    addChild(chat);
    keepTalkOnTop();
}

void SeatPanel::addEmoticon(int index) {
    if (emo) emo->removeFromParent();
    emo = EmoClip::create(kit_, timers_, index);
    // Centred across the panel: (120 - 48) / 2 = 36.
    emo->setPosition((kWidth - EmoClip::kSize) / 2, EmoticonWobble::kTop);
    addChild(emo);
    kit_.dropIn(emo);
    keepTalkOnTop();
}

void SeatPanel::addStamp(int n) {
    // The old stamp goes before the range check, so a number outside 1 to 7 leaves the panel with
    // no stamp.
    removeStamp();
    if (n < 1 || n > 7) return;
    stamp = std::make_shared<platform::Sprite>();
    stamp->setName("stamp");
    view::drawTrophy(stamp->graphics(), n, kStampSize);
    stamp->setPosition(-6, -4);
    stamp->setScale(kStampScale);
    addChild(stamp);
}

void SeatPanel::removeStamp() {
    if (stamp) stamp->removeFromParent();
    stamp.reset();
}

}  // namespace table::seats
