/*
 * Draws the short-lived things that lie over a seat and lets each end itself. A create function
 * builds the drawing; the label, glow, bubble and emoticon get their timer there, while the time
 * bar waits for start. Timer callbacks hold weak pointers, so an overlay removed early is simply
 * skipped.
 */
#include "table/seats/SeatOverlayViews.h"

#include <algorithm>

#include "app/ui/Label.h"
#include "app/windows/WindowKit.h"
#include "table/view/TableDrawing.h"

namespace table::seats {

namespace look = view::look;

namespace {
constexpr double kPanelWidth = 120;
constexpr double kBubbleMaxWidth = 180;

// Works only once a shared_ptr owns the overlay, since shared_from_this throws otherwise. That is
// why the timers are armed in the create functions and not in constructors.
template <class T>
std::weak_ptr<T> weakOf(T& overlay) {
    return std::static_pointer_cast<T>(overlay.shared_from_this());
}
}  // namespace

void SeatOverlay::removeAfter(double ms) {
    auto weak = weakOf(*this);
    timer_.once(static_cast<std::int64_t>(ms), [weak] {
        // `me` keeps the overlay alive through the call, even if the parent held the last other
        // reference.
        if (auto me = weak.lock()) me->removeFromParent();
    });
}

void SeatOverlay::slideAwayAfter(app::WindowKit& kit, double ms) {
    auto weak = weakOf(*this);
    // `kit` is captured by reference, so it must outlive the pending timer.
    timer_.once(static_cast<std::int64_t>(ms), [weak, &kit] {
        if (auto me = weak.lock()) kit.slideOut(me);
    });
}

std::shared_ptr<TimeBar> TimeBar::create(platform::TimerQueue& timers) {
    std::shared_ptr<TimeBar> t(new TimeBar(timers));
    t->setName("timeBar");
    t->setMouseChildren(false);
    t->bar = std::make_shared<platform::Shape>();
    t->bar->setName("bar");
    t->addChild(t->bar);
    return t;
}

void TimeBar::start(double seconds) {
    // A second start replaces the running state, so the countdown begins anew. The direct tick
    // draws the bar at once instead of one interval later.
    state_.emplace(seconds);
    tick();
    auto weak = weakOf(*this);
    timer_.every(TurnTimeBar::kTickMs, [weak] {
        if (auto me = weak.lock()) me->tick();
    });
}

void TimeBar::tick() {
    if (!state_) return;
    // The end is tested before the next step, so the last height stays visible for one more
    // interval before the bar goes.
    if (state_->done()) {
        kill();
        return;
    }
    height_ = state_->tick();
    draw();
}

void TimeBar::draw() {
    auto& g = bar->graphics();
    g.clear();
    g.beginFill(0x000000, 0.6);
    g.drawRect(-1, -1, 8, TurnTimeBar::kFullHeight + 2);
    g.endFill();
    // The colour changes once less than a third of the full height is left.
    const bool low = height_ < TurnTimeBar::kFullHeight / 3;
    g.beginFill(low ? look::kTimeBarLow : look::kTimeBar);
    // The top edge moves down as the height shrinks, so the bar empties towards its foot.
    g.drawRect(0, TurnTimeBar::kFullHeight - height_, 6, height_);
    g.endFill();
}

std::shared_ptr<ActionBar> ActionBar::create(platform::TimerQueue& timers, const std::string& text) {
    std::shared_ptr<ActionBar> a(new ActionBar(timers));
    a->setName("actionBar");
    a->setMouseChildren(false);
    a->graphics().beginFill(0x000000, 0.78);
    a->graphics().drawRoundRect(0, 0, 110, 22, 10);
    a->graphics().endFill();
    a->txt = app::ui::makeLabel(text, 110, {.size = 13, .color = look::kChipsText, .bold = true,
                                            .align = platform::TextAlign::Center});
    a->txt->setName("txt");
    a->txt->setY(1);
    a->addChild(a->txt);
    a->removeAfter(kActionLabelMs);
    return a;
}

std::shared_ptr<WinnerOver> WinnerOver::create(platform::TimerQueue& timers) {
    std::shared_ptr<WinnerOver> w(new WinnerOver(timers));
    w->setName("winnerOverMovie");
    // The glow covers the whole panel and must not catch the taps meant for the seat.
    w->setMouseEnabled(false);
    auto& g = w->graphics();
    g.beginFill(look::kGlow, 0.25);
    // Fill and ring surround the same 120 x 112 area: 10 outwards on each side makes 140 x 132, 5
    // outwards makes 130 x 122.
    g.drawRoundRect(-10, -10, kPanelWidth + 20, 132, 26);
    g.endFill();
    g.lineStyle(3, look::kGlow, 0.9);
    g.drawRoundRect(-5, -5, kPanelWidth + 10, 122, 20);
    g.clearLineStyle();
    w->removeAfter(kWinnerGlowMs);
    return w;
}

std::shared_ptr<ChatBubble> ChatBubble::create(app::WindowKit& kit, platform::TimerQueue& timers, const std::string& text) {
    std::shared_ptr<ChatBubble> b(new ChatBubble(timers));
    b->setName("chat");
    b->setMouseChildren(false);
    b->txt = app::ui::makeLabel(bubbleText(text), kBubbleMaxWidth, {.size = 12, .color = look::kBubbleText});
    b->txt->setName("txt");
    // A text 100 wide gives a bubble of 118 and a field of 108. Very short texts still get 40, and
    // long ones stop at 180 with a field of 170.
    const double width = std::clamp(b->txt->textWidth() + 18, 40.0, kBubbleMaxWidth);
    b->txt->setWidth(width - 10);
    b->txt->setPosition(6, 4);
    auto& g = b->graphics();
    g.lineStyle(1, 0x666666);
    g.beginFill(look::kBubble);
    g.drawRoundRect(0, 0, width, 26, 14);
    g.endFill();
    g.beginFill(look::kBubble);
    // The tail starts at 25, one above the bubble's lower edge at 26, so the two shapes overlap
    // without a gap.
    g.moveTo(18, 25);
    g.lineTo(30, 25);
    g.lineTo(16, 34);
    g.endFill();
    g.clearLineStyle();
    b->addChild(b->txt);
    // The tail's tip at 34 then ends 2 below the parent's top edge.
    b->setPosition(0, -32);
    b->slideAwayAfter(kit, kChatBubbleMs);
    return b;
}

std::shared_ptr<EmoClip> EmoClip::create(app::WindowKit& kit, platform::TimerQueue& timers, int index) {
    std::shared_ptr<EmoClip> e(new EmoClip(timers));
    e->setName("emo");
    e->setMouseChildren(false);
    e->frame_ = emoticonFrame(index);
    e->picture = std::make_shared<platform::Shape>();
    view::drawEmoticon(e->picture->graphics(), index, kSize);
    e->addChild(e->picture);
    auto weak = weakOf(*e);
    e->timer_.every(EmoticonWobble::kTickMs, [weak, &kit] {
        if (auto me = weak.lock()) me->tick(kit);
    });
    return e;
}

void EmoClip::tick(app::WindowKit& kit) {
    if (auto offset = wobble_.tick()) {
        // Only the inner picture wobbles; the clip itself keeps its place for the slide-out.
        picture->setPosition(offset->x, offset->y);
        return;
    }
    // Without the stop, the repeating timer would start the slide-out again on each later tick.
    timer_.stop();
    kit.slideOut(self());
}

}  // namespace table::seats
