/*
 * Builds the window's fixed parts once and refills them for each step. `build` lays out the bar,
 * the hand list and the step area with empty text fields, then `showStep` writes the texts in the
 * session's language, colours the list and swaps the picture. A press on the button reaches
 * `nextf`, which moves `frame_` forward by one or, from the last step, leaves. `showStep` uses the
 * fields and the button unchecked, so they must all exist before its first call.
 */
#include "lobby/tutorial/DemoWindow.h"

#include <string>

#include "app/Scene.h"
#include "app/back/BackNavigation.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "lobby/tutorial/TutorialPictures.h"
#include "lobby/tutorial/TutorialTexts.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;

// The 1088 x 640 design: the title bar, the hand list on the left, the picture and the texts
// of the step on the right.
constexpr double kBarHeight = 70;
// The columns share their edges: the list ends at x 270 and the picture starts 20 further on. The
// picture ends at y 410, the text panel starts at 420, and both the text panel and the list end at
// 620. Changing one number means adjusting its neighbours.
constexpr double kListX = 20, kListY = 90, kListW = 250, kListH = 530;
constexpr double kHandStep = 45;
constexpr double kPictureX = 290, kPictureY = 90;
constexpr double kTextY = 420, kTextH = 200;
constexpr double kNextW = 210, kNextH = 60;
// The list shows in gold the hands the step's picture shows: the example's one pair, and on
// the last step the strongest and the weakest hand.
bool marked(int step, std::size_t hand) {
    // Hands count from 0 at the strongest, so 8 is the ninth of ten, one pair. Steps 1 and 2 mark
    // nothing.
    if (step >= 3 && step <= 6) return hand == 8;
    return step == 7 && (hand == 0 || hand == 9);
}

}  // namespace

std::shared_ptr<DemoWindow> DemoWindow::create(app::WindowKit& kit) { return built(new DemoWindow(kit)); }

void DemoWindow::build() {
    setName("demowin");
    back_ = app::ui::makeArea(app::kDesignWidth, app::kDesignHeight, theme::kFelt);
    back_->setName("back");
    addChild(back_);
    bar_ = app::ui::makeArea(app::kDesignWidth, kBarHeight, theme::kFeltBar);
    addChild(bar_);
    titlu = app::ui::makeLabel("", 600, {.size = 30, .color = theme::kButtonTop, .bold = true,
                                         .align = platform::TextAlign::Center});
    titlu->setName("titlu");
    titlu->setPosition((app::kDesignWidth - 600) / 2, 14);
    addChild(titlu);
    addHandList();
    addStepArea();

    // Opening marks the tutorial as seen, in the store (flushed) and in the session.
    kit().writeKey("vazutDemo", true);
    kit().state().flags.vazutDemo = true;
    showStep(1);
}

void DemoWindow::addHandList() {
    auto panel = app::ui::makePanel(kListW, kListH);
    panel->setPosition(kListX, kListY);
    addChild(panel);
    tt = app::ui::makeLabel("", kListW - 32, {.size = 21, .color = theme::kButtonTop, .bold = true});
    tt->setName("tt");
    tt->setPosition(kListX + 18, kListY + 16);
    addChild(tt);
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto& field = t[i];
        field = app::ui::makeLabel("", kListW - 32, {.size = 18});
        field->setName("t" + std::to_string(i + 1));
        // The first hand stands at y 156 and the tenth at 90 + 66 + 9 * 45 = 561, inside the panel
        // that ends at 620.
        field->setPosition(kListX + 18, kListY + 66 + static_cast<double>(i) * kHandStep);
        addChild(field);
    }
}

void DemoWindow::addStepArea() {
    pictureFrame_ = app::ui::makePanel(kPictureWidth, kPictureHeight);
    pictureFrame_->setPosition(kPictureX, kPictureY);
    addChild(pictureFrame_);
    addChild(app::ui::makePanel(kPictureWidth, kTextH))->setPosition(kPictureX, kTextY);
    txt1 = app::ui::makeHtmlLabel("", kPictureWidth - 36, 110, {.size = 19});
    txt1->setName("txt1");
    txt1->setPosition(kPictureX + 18, kTextY + 14);
    addChild(txt1);
    txt2 = app::ui::makeHtmlLabel("", kPictureWidth - kNextW - 60, 66, {.size = 18, .color = theme::kButtonTop});
    txt2->setName("txt2");
    txt2->setPosition(kPictureX + 18, kTextY + 126);
    addChild(txt2);
    // The window owns the button and the button holds this callback, so a shared pointer here
    // would keep the window alive for good. `shared_from_this` also needs the window to be held by
    // a shared pointer already, so this cannot run from the constructor.
    std::weak_ptr<DemoWindow> self = std::static_pointer_cast<DemoWindow>(shared_from_this());
    next = app::ui::Button::create("", kNextW, kNextH, [self] {
        if (auto w = self.lock()) w->nextf();
    });
    next->setName("next");
    next->labelField()->setName("txt3");
    // The button sits 18 in from the panel's right and bottom edges, at x 840. `txt2` is 508 wide
    // from x 308 and so ends at 816, clear of it.
    next->setPosition(kPictureX + kPictureWidth - kNextW - 18, kTextY + kTextH - kNextH - 18);
    addChild(next);
}

void DemoWindow::showStep(int step) {
    frame_ = step;
    const std::string& limba = kit().state().identity.limba;
    const TutorialLabels& labels = tutorialLabels(limba);
    titlu->setText(labels.titlu);
    tt->setText(labels.tt);
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i]->setText(labels.hands[i]);
        platform::TextFormat format = t[i]->defaultTextFormat();
        // Both colours are written at each step, so a mark does not linger: going from step 6 to
        // 7, one pair loses its gold while the first and last hands gain it.
        format.color = marked(step, i) ? theme::kButtonTop : theme::kText;
        t[i]->setDefaultTextFormat(format);
    }
    const StepTexts texts = stepTexts(limba, step);
    txt1->setHtmlText(texts.txt1);
    txt2->setHtmlText(texts.txt2);
    next->setLabel(nextLabel(limba, step));
    // There is no picture yet on the first step. Later the old one must go first, or the pictures
    // would pile up in the frame.
    if (picture_) picture_->removeFromParent();
    picture_ = makeStepPicture(step, limba);
    picture_->setPosition(kPictureX, kPictureY);
    // Placed directly above its frame, so the frame's fill does not cover it and the children
    // added after the frame stay on top.
    addChildAt(picture_, getChildIndex(pictureFrame_) + 1);
}

void DemoWindow::nextf() {
    if (frame_ >= lastFrame) {
        // The window is removed on the way; it lives until the press is over.
        auto keep = shared_from_this();
        app::uExitFrame(kit().scene());
        return;
    }
    if (frame_ == lastFrame - 1) next->setLabel(nextLabel(kit().state().identity.limba, lastFrame));
    showStep(frame_ + 1);
}

// Only the felt and the title bar are stretched here; the panels, texts and picture keep their
// design positions.
void DemoWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back_, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
    app::stretchTopBar(*bar_, fit, kBarHeight);
}

}  // namespace lobby
