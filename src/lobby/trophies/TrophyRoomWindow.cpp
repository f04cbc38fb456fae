/*
 * Shows the trophies on a shelf with their counts, and a dialog beneath. build lays out the parts;
 * initIt, called once the window is on the scene, fills in counts and button texts and starts the
 * fade. A tap on a trophy goes to addInfo, which chooses the dialog's text and buttons by whether
 * the trophy is owned. The left button hands the selected trophy to the callback given to create,
 * and the owner writes the answer into txt. The frame listener lights all trophies, then darkens
 * those not owned.
 */
#include "lobby/trophies/TrophyRoomWindow.h"

#include <string>

#include "app/Scene.h"
#include "app/ScreenFit.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "platform/Value.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;
namespace events = platform::events;

// The 1088 x 640 design: the title bar, the shelf of seven trophies with their counts below,
// and the dialog under the shelf.
constexpr double kBarHeight = 70;
constexpr double kSlotWidth = 146;
// (1088 - 7 x 146) / 2 = 33, which centres the seven slots.
constexpr double kShelfX = (app::kDesignWidth - kTrophyCount * kSlotWidth) / 2, kShelfY = 96;
constexpr double kShelfHeight = 262;
constexpr double kTrophyY = kShelfY + 26;
constexpr double kCountY = kTrophyY + kTrophyHeight + 8;
constexpr double kDialogW = 640, kDialogH = 190;
constexpr double kDialogX = (app::kDesignWidth - kDialogW) / 2, kDialogY = 400;
constexpr double kChoiceW = 190, kChoiceH = 50, kChoiceY = kDialogH - kChoiceH - 22;

// The title is part of the design; the menu's caption for the room serves when the server has it.
std::string titleText(const app::SceneState& s) {
    if (!s.lists.lang(309).empty()) return s.lists.lang(309);
    return s.identity.limba == "ro" ? "Trofee" : "Trophies";
}

// The close label's face: it looks like a button, the whole dialog answers the tap.
platform::SpritePtr makeCloseFace() {
    auto face = std::make_shared<platform::Sprite>();
    auto& g = face->graphics();
    g.lineStyle(2, theme::kPanelRim);
    g.beginFill(theme::kFeltBar, 0.85);
    g.drawRoundRect(0, 0, kChoiceW, kChoiceH, theme::kButtonCorner * 2);
    g.endFill();
    face->setMouseEnabled(false);
    return face;
}

}  // namespace

std::shared_ptr<TrophyRoomWindow> TrophyRoomWindow::create(app::WindowKit& kit, std::function<void(double)> addStamp) {
    return built(new TrophyRoomWindow(kit, std::move(addStamp)));
}

void TrophyRoomWindow::build() {
    setName("trophyRoom");
    back_ = app::ui::makeArea(app::kDesignWidth, app::kDesignHeight, theme::kFelt);
    back_->setName("back");
    addChild(back_);
    bar_ = app::ui::makeArea(app::kDesignWidth, kBarHeight, theme::kFeltBar);
    addChild(bar_);
    titlu = app::ui::makeLabel(titleText(kit().state()), 600,
                               {.size = 30, .color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Center});
    titlu->setName("titlu");
    titlu->setPosition((app::kDesignWidth - 600) / 2, 14);
    addChild(titlu);
    addShelf();
    addDialog();
}

void TrophyRoomWindow::addShelf() {
    addChild(app::ui::makePanel(kTrophyCount * kSlotWidth + 24, kShelfHeight))->setPosition(kShelfX - 12, kShelfY);
    selection_ = std::make_shared<platform::Sprite>();
    selection_->setName("selection");
    auto& g = selection_->graphics();
    g.lineStyle(3, theme::kButtonTop);
    g.beginFill(theme::kButtonTop, 0.16);
    g.drawRoundRect(0, 0, kSlotWidth - 8, kShelfHeight - 20, theme::kPanelCorner * 2);
    g.endFill();
    selection_->setMouseEnabled(false);
    selection_->setVisible(false);
    // Added before the trophies, so the highlight lies behind them.
    addChild(selection_);
    // Weak, because the window owns the trophies and they own their listeners: a shared pointer
    // would keep the window alive through its own children.
    std::weak_ptr<TrophyRoomWindow> weak = std::static_pointer_cast<TrophyRoomWindow>(self());
    for (int i = 0; i < kTrophyCount; ++i) {
        const double slotX = kShelfX + i * kSlotWidth;
        auto& trophy = t[static_cast<std::size_t>(i)];
        trophy = makeTrophy(i + 1);
        trophy->setName("t" + std::to_string(i + 1));
        // The whole slot answers the tap, not the cup's outline alone.
        trophy->graphics().beginFill(0x000000, 0);
        // 140 wide in a slot of 146, so neighbours do not overlap; it runs from y 112 to 312, past
        // the top of the count at 280.
        trophy->graphics().drawRect(-10, -10, kTrophyWidth + 20, kTrophyHeight + 50);
        trophy->graphics().endFill();
        trophy->setPosition(slotX + (kSlotWidth - kTrophyWidth) / 2, kTrophyY);
        trophy->setTint(0x000000, kDark);
        trophy->addEventListener(events::kClick, [weak, i](platform::Event&) {
            if (auto w = weak.lock()) w->addInfo(i + 1);
        });
        addChild(trophy);
        auto& count = tt[static_cast<std::size_t>(i)];
        count = app::ui::makeLabel("", kSlotWidth, {.size = 24, .color = theme::kText, .bold = true,
                                                    .align = platform::TextAlign::Center});
        count->setName("tt" + std::to_string(i + 1));
        count->setPosition(slotX, kCountY);
        addChild(count);
    }
}

void TrophyRoomWindow::addDialog() {
    std::weak_ptr<TrophyRoomWindow> weak = std::static_pointer_cast<TrophyRoomWindow>(self());
    blockb2 = app::ui::makePanel(kDialogW, kDialogH);
    blockb2->setName("blockb2");
    blockb2->setPosition(kDialogX, kDialogY);
    // A tap anywhere on the panel goes to the panel's own listener, which closes the dialog. That
    // is why blockb1 is a sibling of the panel and not a child, and has to be placed, shown and
    // hidden on its own.
    blockb2->setMouseChildren(false);
    txt = app::ui::makeHtmlLabel("", kDialogW - 48, 90, {.size = 22, .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setPosition(24, 20);
    blockb2->addChild(txt);
    auto face = makeCloseFace();
    face->setPosition(kDialogW - kChoiceW - 40, kChoiceY);
    blockb2->addChild(face);
    txt2 = app::ui::makeLabel("", kChoiceW, {.size = 21, .color = theme::kButtonTop, .bold = true,
                                             .align = platform::TextAlign::Center});
    txt2->setName("txt2");
    txt2->setPosition(face->x(), kChoiceY + (kChoiceH - txt2->height()) / 2);
    blockb2->addChild(txt2);
    blockb2->addEventListener(events::kClick, [weak](platform::Event&) {
        if (auto w = weak.lock()) w->blockb2f();
    });
    blockb2->setVisible(false);
    addChild(blockb2);
    blockb1 = app::ui::Button::create("", kChoiceW, kChoiceH, [weak] {
        if (auto w = weak.lock()) w->blockb1f();
    });
    blockb1->setName("blockb1");
    blockb1->labelField()->setName("txt");
    // The dialog's offset is added by hand: 400 + 118 gives y 518, level with the close face
    // inside the panel.
    blockb1->setPosition(kDialogX + 40, kDialogY + kChoiceY);
    blockb1->setVisible(false);
    addChild(blockb1);
}

void TrophyRoomWindow::initIt() {
    reArrangeItems(kit().screen());
    app::Scene& scene = kit().scene();
    // The room was added above the sound button, so the button is moved back to the top.
    if (scene.but_sound && scene.contains(scene.but_sound)) scene.setChildIndex(scene.but_sound, scene.numChildren() - 1);
    // A repeated initIt must not add a second listener, which would run the fade at double speed.
    if (!frameListener_) {
        std::weak_ptr<TrophyRoomWindow> weak = std::static_pointer_cast<TrophyRoomWindow>(self());
        frameListener_ = addEventListener(events::kEnterFrame, [weak](platform::Event&) {
            if (auto w = weak.lock()) w->frameAction();
        });
    }
    const auto& trofeu = kit().state().balances.trofeu;
    for (std::size_t i = 0; i < tt.size(); ++i) tt[i]->setText("x" + platform::numberToText(trofeu[i]));
    txt2->setText(lang(125));
    blockb1->setLabel(lang(124));
}

// The range is checked before the cast: number 0 would otherwise become a huge index.
bool TrophyRoomWindow::owned(int number) const {
    return number >= 1 && number <= kTrophyCount && kit().state().balances.trofeu[static_cast<std::size_t>(number - 1)] > 0;
}

void TrophyRoomWindow::addInfo(int number) {
    if (number < 1 || number > kTrophyCount) return;
    selectedTrophy_ = number;
    // The highlight is 138 x 242, so offsets of 4 and 10 centre it in the 146 x 262 slot.
    selection_->setPosition(kShelfX + (number - 1) * kSlotWidth + 4, kShelfY + 10);
    selection_->setVisible(true);
    blockb2->setVisible(true);
    if (owned(number)) {
        blockb1->setVisible(true);
        // The current stamp gets text 319, another owned trophy 310, both as a question with the
        // left button shown.
        const bool isStamp = kit().state().identity.stamp == number;
        txt->setText(lang(isStamp ? 319 : 310) + "?");
        txt2->setText(lang(125));
    } else {
        blockb1->setVisible(false);
        txt2->setText("OK");
        // One text for each trophy not owned: number 3 gives 313, and the range is 311 to 317.
        txt->setText(lang(310 + number));
    }
}

// The dialog stays open for the answer. Its texts are set before the call, so that "Loading.."
// cannot overwrite one written during it, and hiding the button stops a second send until a trophy
// is tapped again.
void TrophyRoomWindow::blockb1f() {
    txt->setText("Loading..");
    txt2->setText("OK");
    blockb1->setVisible(false);
    if (addStamp_) addStamp_(selectedTrophy_);
}

void TrophyRoomWindow::blockb2f() {
    blockb2->setVisible(false);
    blockb1->setVisible(false);
}

// frames_ counts up while the tint falls by 0.01 a frame, then counts down again. A kDark of 0.5,
// for example, would take about 50 frames to light up and as many to darken. On the way back owned
// trophies are skipped and stay lit, while the others end one hundredth short of kDark.
void TrophyRoomWindow::frameAction() {
    if (frames_ > 0) {
        const double dark = kDark - frames_ / 100.0;
        for (int n = 1; n <= kTrophyCount; ++n)
            if (!reverse_ || !owned(n)) t[static_cast<std::size_t>(n - 1)]->setTint(0x000000, dark);
        // Set after the loop, so the frame that reaches 0 still lights the owned trophies fully.
        if (dark <= 0) reverse_ = true;
    } else if (reverse_) {
        stopFade();
    }
    frames_ += reverse_ ? -1 : 1;
}

void TrophyRoomWindow::stopFade() {
    // A zero handle means no listener, so a second stop, as when kill follows a finished fade,
    // does nothing.
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
}

void TrophyRoomWindow::kill() {
    stopFade();
    removeFromParent();
}

void TrophyRoomWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back_, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
    app::stretchTopBar(*bar_, fit, kBarHeight);
}

}  // namespace lobby
