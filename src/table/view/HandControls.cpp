/*
 * Draws the action buttons, the bet bar and the chip stacks from state that is handed in. Input on
 * the bet bar goes out through handlers, and the bar moves its knob only when show() is called
 * with the new state. A press on the knob or track starts a frame listener or a repeat timer, and
 * both end in released(), on mouse up or on destruction.
 */
#include "table/view/HandControls.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/Value.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "table/view/TableDrawing.h"

namespace table::view {

namespace theme = app::ui::theme;
namespace events = platform::events;

// --- action button ------------------------------------------------------------------

namespace {
struct FaceColours {
    std::uint32_t top, bottom;
};
// Folding is red, checking and calling green, betting and raising gold.
FaceColours facesFor(const std::string& act) {
    if (act == "FOLD") return {0xD9534F, 0x9E2A26};
    if (act == "CHECK" || act == "CALL") return {0x4CB865, 0x237A38};
    // Any other word, the empty one included, gets the theme's button colours.
    return {theme::kButtonTop, theme::kButtonBottom};
}
}  // namespace

std::shared_ptr<ActionButtonView> ActionButtonView::create(std::string_view name, Handler onClick) {
    std::shared_ptr<ActionButtonView> b(new ActionButtonView());
    b->build();
    b->setName(std::string(name));
    b->txt = b->labelField();
    b->txt->setName("txt");
    platform::TextFormat f;
    f.size = 17;
    f.color = 0xFFFFFF;
    b->txt->setTextFormat(f);
    b->statusBar = std::make_shared<platform::Shape>();
    b->statusBar->setName("statusBar");
    b->statusBar->setPosition(8, 15);
    b->addChild(b->statusBar);
    b->setOnClick(std::move(onClick));
    return b;
}

void ActionButtonView::drawFace(platform::Graphics& g, bool pressed) const {
    const FaceColours c = facesFor(act_);
    // The same offset goes to the gradient and the rectangle, so the pressed face moves down
    // whole.
    const double dy = pressed ? theme::kButtonPressedOffset : 0;
    g.clear();
    g.lineStyle(2, 0x1A1A1A);
    g.beginVerticalGradientFill(c.top, c.bottom, dy, h_);
    g.drawRoundRect(0, dy, w_, h_, 18);
    g.endFill();
    g.clearLineStyle();
}

void ActionButtonView::show(const ActionButton& state) {
    setVisible(state.visible);
    // Only the action word affects the colours, so a change of amount needs no new face. Passing
    // pressed() keeps a held button looking held.
    if (state.act != act_) {
        act_ = state.act;
        drawFace(face_->graphics(), pressed());
    }
    // The mark takes the left of the face when it shows: the text moves over.
    const double markRoom = state.markShown ? 22 : 0;
    // Position and width change together so the text stays inside the face: with the mark shown it
    // starts at 22 and is 94 of the 116 pixels wide.
    txt->setX(markRoom);
    txt->setWidth(w_ - markRoom);
    setLabel(state.txt);
    statusBar->setVisible(state.markShown);
    const int mark = state.marked ? kMarkSelected : kMarkOff;
    // markState_ starts at 0, which is neither mark state, so the first call draws the mark.
    if (mark != markState_) {
        markState_ = mark;
        drawMark();
    }
}

void ActionButtonView::drawMark() {
    auto& g = statusBar->graphics();
    g.clear();
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(0x000000, 0.35);
    g.drawRoundRect(0, 0, 18, 18, 6);
    g.endFill();
    if (markState_ == kMarkSelected) {
        g.lineStyle(3, 0xFFFFFF);
        g.moveTo(4, 9);
        g.lineTo(8, 13);
        g.lineTo(14, 4);
    }
    g.clearLineStyle();
}

// --- bet bar ------------------------------------------------------------------------

namespace {
constexpr double kValueHeight = 26, kTrackHeight = 30;
}

std::shared_ptr<BetBarWindow> BetBarWindow::create(platform::TimerQueue& timers, Handlers handlers) {
    std::shared_ptr<BetBarWindow> b(new BetBarWindow(timers, std::move(handlers)));
    b->build();
    return b;
}

// The mouse-up listener sits on the stage and captures this, so it must be gone before the window
// is.
BetBarWindow::~BetBarWindow() { released(); }

void BetBarWindow::build() {
    setName("barWin");
    txt = app::ui::makeLabel("", BetBar::kBarWidth, {.size = 18, .color = theme::kButtonTop, .bold = true,
                                                     .align = platform::TextAlign::Center});
    txt->setName("txt");
    addChild(txt);
    nobut = std::make_shared<platform::Sprite>();
    nobut->setName("nobut");
    drawSliderTrack(nobut->graphics(), kValueHeight, BetBar::kBarWidth, kTrackHeight);
    addChild(nobut);
    but = std::make_shared<platform::Sprite>();
    but->setName("but");
    drawSliderKnob(but->graphics(), BetBar::kKnobWidth, kTrackHeight + 6);
    // The knob is 36 high against the track's 30, so starting 3 higher centres it.
    but->setY(kValueHeight - 3);
    addChild(but);

    but->addEventListener(events::kMouseDown, [this](platform::Event&) {
        // Keeps the distance from the knob's left edge to the pointer, so the knob does not jump
        // when grabbed. With the knob at 100 and a press at 112, moving the pointer to 150 asks
        // for 138.
        grab_ = mouseX() - but->x();
        dragging_ = true;
        if (handlers_.drag) handlers_.drag(mouseX() - grab_);
        // One frame listener is enough; a second press before the release reuses it.
        if (!frame_)
            frame_ = addEventListener(events::kEnterFrame, [this](platform::Event&) {
                if (dragging_ && handlers_.drag) handlers_.drag(mouseX() - grab_);
            });
        listenForRelease();
    });
    nobut->addEventListener(events::kMouseDown, [this](platform::Event&) {
        // The side is fixed at the press, so the repeats keep their direction even after the knob
        // has passed the pointer.
        const bool left = mouseX() < but->x();
        // The first step comes at once, and the timer adds the later ones until the release.
        if (handlers_.pressTrack) handlers_.pressTrack(left);
        repeat_.every(static_cast<std::int64_t>(BetBar::kTrackRepeatMs), [this, left] {
            if (handlers_.pressTrack) handlers_.pressTrack(left);
        });
        listenForRelease();
    });
}

void BetBarWindow::listenForRelease() {
    // Listening on the stage catches a release outside the bar. A non-zero release_ means a
    // listener is already in place.
    if (platform::Stage* st = stage(); st && !release_) {
        auto s = st->self();
        releaseOn_ = s;
        release_ = s->addEventListener(events::kMouseUp, [this](platform::Event&) {
            // released() clears dragging_, so it is read first. Only a drag reports a release; a
            // track press has already reported its steps.
            const bool wasDragging = dragging_;
            released();
            if (wasDragging && handlers_.release) handlers_.release();
        });
    }
}

// Can be called repeatedly: the ids are set back to 0 after removal, and the weak stage pointer
// covers a stage that no longer exists.
void BetBarWindow::released() {
    dragging_ = false;
    repeat_.stop();
    if (frame_) removeEventListener(frame_);
    frame_ = 0;
    if (auto s = releaseOn_.lock(); s && release_) s->removeEventListener(release_);
    release_ = 0;
    releaseOn_.reset();
}

void BetBarWindow::show(const BetBar& bar) {
    but->setX(bar.knobX());
    txt->setText(platform::numberToText(bar.value()));
}

// --- chip stack ---------------------------------------------------------------------

std::shared_ptr<ChipStack> ChipStack::create(int level, bool amountOnLeft) {
    std::shared_ptr<ChipStack> s(new ChipStack());
    s->amountOnLeft_ = amountOnLeft;
    // The stack is display only, so it takes no mouse input from what lies under it.
    s->setMouseChildren(false);
    s->setMouseEnabled(false);
    s->chips_ = std::make_shared<platform::Shape>();
    s->addChild(s->chips_);
    s->pill_ = std::make_shared<platform::Shape>();
    s->addChild(s->pill_);
    s->txt = app::ui::makeLabel("", 60, {.size = 12, .color = 0xFFFFFF, .bold = true, .align = platform::TextAlign::Center});
    s->txt->setName("txt");
    s->addChild(s->txt);
    s->setLevel(level);
    return s;
}

void ChipStack::setLevel(int level) {
    // level_ starts at 0, so the chips are first drawn when a level other than 0 arrives.
    if (level == level_) return;
    level_ = level;
    drawChipStack(chips_->graphics(), level);
}

void ChipStack::setAmountText(const std::string& text) {
    txt->setText(text);
    // A text 20 wide gets the minimum pill of 34, one 30 wide gets 42. On the left side, x = -w -
    // 2 makes the pill end 2 pixels before the chips, whatever its width.
    const double w = std::max(34.0, txt->textWidth() + 12);
    const double x = amountOnLeft_ ? -w - 2 : kChipStackWidth + 2;
    txt->setWidth(w);
    txt->setPosition(x, 3);
    auto& g = pill_->graphics();
    g.clear();
    g.beginFill(look::kAmountPill, look::kAmountPillAlpha);
    g.drawRoundRect(x, 3, w, 18, 18);
    g.endFill();
}

}  // namespace table::view
