/*
 * Connects mouse presses to a BuyInBar, which holds the amount and the knob's place, and redraws
 * from it after each change. A press on the knob or the track starts a drag; a frame listener then
 * follows the mouse, and a mouse-up listener on the stage ends it through stopDrag.
 */
#include "table/screen/BarWindow.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "table/view/TableDrawing.h"

namespace table {

namespace theme = app::ui::theme;
namespace events = platform::events;

namespace {
constexpr double kTrackY = 40, kTrackHeight = 14, kKnobHeight = 36;
}

std::shared_ptr<BarWindow> BarWindow::create() {
    std::shared_ptr<BarWindow> b(new BarWindow());
    b->build();
    return b;
}

// The mouse-up listener sits on the stage and holds a plain this pointer, so left there it would
// call into a destroyed window.
BarWindow::~BarWindow() { stopDrag(); }

void BarWindow::build() {
    setName("barWin");
    // The knob's left edge travels from 0 to 340, so text and groove are 340 + 50 = 390 wide to
    // hold the knob at the right end.
    txt = app::ui::makeLabel("", BuyInBar::kTrack + kKnobWidth,
                             {.size = 24, .color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Center});
    txt->setName("txt");
    addChild(txt);
    nobut = std::make_shared<platform::Sprite>();
    nobut->setName("nobut");
    auto& g = nobut->graphics();
    view::drawSliderTrack(g, kTrackY, BuyInBar::kTrack + kKnobWidth, kTrackHeight);
    g.beginFill(0x000000, 0);  // the press area is taller than the groove
    g.drawRect(0, kTrackY - 14, BuyInBar::kTrack + kKnobWidth, kTrackHeight + 28);
    g.endFill();
    addChild(nobut);
    fill_ = std::make_shared<platform::Shape>();
    // The fill lies over the track and would otherwise take its presses.
    fill_->setMouseEnabled(false);
    addChild(fill_);
    but = std::make_shared<platform::Sprite>();
    but->setName("but");
    view::drawSliderKnob(but->graphics(), kKnobWidth, kKnobHeight);
    but->setY(kTrackY + kTrackHeight / 2 - kKnobHeight / 2);
    addChild(but);
    // Keeps the distance between the press and the knob's left edge, so the knob does not jump
    // under the finger.
    but->addEventListener(events::kMouseDown, [this](platform::Event&) { startDrag(mouseX() - but->x()); });
    nobut->addEventListener(events::kMouseDown, [this](platform::Event&) {
        bar_.pressTrack(mouseX());
        show();
        startDrag(BuyInBar::kTouchOffset);
    });
    show();
}

void BarWindow::initWindow(double value, double max, double min) {
    bar_.initWindow(value, max, min);
    show();
}

void BarWindow::show() {
    but->setX(bar_.knob());
    txt->setText(bar_.text());
    auto& g = fill_->graphics();
    g.clear();
    g.beginFill(theme::kButtonTop, 0.8);
    g.drawRoundRect(2, kTrackY + 2, bar_.knob() + kKnobWidth / 2, kTrackHeight - 4, kTrackHeight - 4);
    g.endFill();
}

void BarWindow::startDrag(double grabOffset) {
    grab_ = grabOffset;
    dragging_ = true;
    dragStep();
    // The zero test keeps a second press during a drag from adding a second listener.
    if (!frame_)
        frame_ = addEventListener(events::kEnterFrame, [this](platform::Event&) {
            if (dragging_) dragStep();
        });
    if (platform::Stage* st = stage(); st && !release_) {
        auto s = st->self();
        // Remembered because stage() may no longer give the same stage when the drag ends, for
        // instance after the window was taken off it.
        releaseOn_ = s;
        release_ = s->addEventListener(events::kMouseUp, [this](platform::Event&) { stopDrag(); });
    }
}

void BarWindow::dragStep() {
    bar_.dragTo(mouseX() - grab_);
    show();
}

void BarWindow::stopDrag() {
    dragging_ = false;
    if (frame_) removeEventListener(frame_);
    frame_ = 0;
    if (auto s = releaseOn_.lock(); s && release_) s->removeEventListener(release_);
    release_ = 0;
    releaseOn_.reset();
}

}  // namespace table
