/*
 * Owns the slot of the main menu window and decides which notice and texts it opens with. build()
 * replaces the window after a reply, whereas refresh() updates only a menu that is on the stage.
 * The slot can still hold a window that was removed, so a filled slot does not mean a visible
 * menu, and the methods here differ in which of the two they test. The window does its own taps
 * and frame steps; this class passes it the screens and the picture loader.
 */
#include "lobby/main_menu/MainMenu.h"

#include <cmath>

#include "app/Scene.h"
#include "lobby/main_menu/MainMenuRules.h"
#include "lobby/main_menu/MenuLogo.h"
#include "lobby/wheel/BonusWheel.h"
#include "services/FormatNumar.h"

namespace lobby {

using platform::Value;
using app::MenuNoticeUse;

// hideNotice_ is declared after firstwin, so its two callbacks have a constructed slot to read.
// The condition tests shown() before it dereferences the slot.
MainMenu::MainMenu(app::WindowKit& kit, MainMenuScreens screens, platform::PictureLoader* pictures)
    : firstwin(kit.windows(), FirstWindow::kRules),
      kit_(kit),
      screens_(screens),
      pictures_(pictures),
      hideNotice_(kit.windows(), {2, "hide the main menu's notice; none of its buttons acts",
                                  [this] { return firstwin.shown() && firstwin->noticeShown(); },
                                  [this] {
                                      firstwin->hideNotice();
                                      return app::BackStep::Done;
                                  }}) {}

bool MainMenu::shown() const { return firstwin && firstwin->onStage(); }
bool MainMenu::visibleNow() const { return shown() && firstwin->visible(); }
// Stricter than shown(): the menu must be a direct child of the scene, not merely somewhere on the
// stage.
bool MainMenu::onScene() const { return firstwin && firstwin->parentRaw() == &kit_.scene(); }

void MainMenu::remove() {
    if (firstwin) firstwin->removeFromParent();
}

void MainMenu::hide() {
    if (firstwin) firstwin->setVisible(false);
}

void MainMenu::show() {
    if (firstwin) firstwin->setVisible(true);
}

// No menu at all counts as a hidden notice, so true does not promise that firstwin can be
// dereferenced.
bool MainMenu::noticeHidden() const { return !firstwin || !firstwin->noticeShown(); }

void MainMenu::pressBonus() {
    if (shown()) firstwin->bonusf();
}

void MainMenu::showRewardUnavailable() {
    if (firstwin) app::showMenuNotice(*firstwin->noticeWindow(), MenuNoticeUse::RewardUnavailable);
}

// Needs a filled slot, since firstwin is dereferenced without a test; build() and refresh() both
// ensure that before the call. A notice already visible is left alone, and creditsazi of exactly
// 5000 is not enough.
void MainMenu::ratePromptRule() {
    const auto& b = kit_.state().balances;
    if (b.jocuriJucate >= b.jocuriRateNr && noticeHidden() && b.creditsazi > 5000)
        firstwin->showNotice(MenuNoticeUse::RatePrompt);
}

// The old menu leaves the scene before the slot receives the new one; otherwise it could stay
// there with nothing here pointing to it.
void MainMenu::build(const Value& reply) {
    remove();
    auto& w = *kit_.open(firstwin, FirstWindow::create(kit_, screens_, pictures_), false);
    w.setVisible(true);
    // The notice: set up as the rate prompt, hidden; the return prompt after a recent table.
    w.showNotice(MenuNoticeUse::RatePrompt);
    w.hideNotice();
    const auto& s = kit_.state();
    const double now = std::floor(kit_.clock().epochMs() / 1000.0);
    const Value& endTime = s.table.lastGameEndTime;
    // Both times are in seconds and the limit is exclusive: a table that ended 599 seconds ago
    // brings the return prompt, one that ended 600 seconds ago does not.
    if (!s.flags.lastGameEnded && !endTime.isNone() && now - endTime.toNumber() < 600)
        w.showNotice(MenuNoticeUse::ReturnToTable);
    // Runs after the return prompt, which thereby wins: the rule does nothing while a notice is
    // visible.
    ratePromptRule();
    kit_.dropIn(firstwin.get());
    fillLabels(w, reply);
}

void MainMenu::fillLabels(FirstWindow& w, const Value& reply) {
    const auto& s = kit_.state();
    const auto& l = s.lists;
    w.setLabel("jucatori", l.lang(194));
    w.setLabel("txt", l.lang(14));
    // An empty translation is skipped, and the trophy button then keeps the empty caption it was
    // built with.
    if (!l.lang(309).empty()) w.setLabel("trophyTxt", l.lang(309));
    w.setLabel("txt3", l.lang(16));
    w.setLabel("txtTop", l.lang(130));
    w.setLabel("txtFriends", l.lang(131));
    w.setLabel("txtShop", l.lang(132));
    w.setLabel("bar1", s.identity.username);
    w.setLabel("bar2", l.lang(234) + ": " + services::formatNumar(platform::numberToText(s.balances.credits)));
    w.setLabel("bonusGraph", !wheel::spinAvailable(s.switches.allowStopOn)
                                 ? bonusMinutes(localMinuteSecond(kit_.clock().epochMs()).minute)
                                 : std::string("BONUS"));
    w.setLabel("txtTurnee", l.lang(204));
    if (reply["newmessages"].looseEquals(Value(1))) w.addNewMessagesSign();
    // Every language other than "ro" gets the English face.
    w.setLogoFace(s.identity.limba == "ro" ? kLogoFaceRomanian : kLogoFaceEnglish);
    if (reply["arataRFWB"].looseEquals(Value(1))) w.showAds(reply.text("RFWBimage"), reply.text("RFWBurl"));
}

// A menu that is off the stage is left untouched. Unlike build(), which starts from a window whose
// banner area is hidden, this has to hide the banner itself when the reply no longer asks for one.
void MainMenu::refresh(const Value& reply) {
    if (!shown()) return;
    ratePromptRule();
    firstwin->setLabel("jucatori", kit_.lang(194));
    if (reply["newmessages"].looseEquals(Value(1))) firstwin->addNewMessagesSign();
    if (reply["arataRFWB"].looseEquals(Value(1)))
        firstwin->showAds(reply.text("RFWBimage"), reply.text("RFWBurl"));
    else
        firstwin->hideAds();
}

}  // namespace lobby
