#include "lobby/main_menu/MainMenu.h"

#include <cmath>

#include "lobby/main_menu/MainMenuRules.h"
#include "services/FormatNumar.h"

namespace lobby {

using platform::Value;

MainMenu::MainMenu(services::StartupFields& fields, const platform::Clock& clock, MainMenuSettings settings,
                   MainMenuActions actions, std::shared_ptr<platform::StoredObject> shO, Hooks hooks,
                   platform::PictureLoader* pictures)
    : f_(fields),
      clock_(clock),
      settings_(std::move(settings)),
      actions_(std::move(actions)),
      shO_(std::move(shO)),
      hooks_(std::move(hooks)),
      pictures_(pictures) {}

bool MainMenu::shown() const { return firstwin_ && firstwin_->onStage(); }
bool MainMenu::visibleNow() const { return shown() && firstwin_->visible(); }

void MainMenu::remove() {
    if (firstwin_) firstwin_->removeFromParent();
}

void MainMenu::hide() {
    if (firstwin_) firstwin_->setVisible(false);
}

bool MainMenu::noticeHidden() const { return !firstwin_ || !firstwin_->noticeShown(); }

void MainMenu::pressBonus() {
    if (shown()) firstwin_->bonusf();
}

void MainMenu::ratePromptRule() {
    const auto& b = f_.balances;
    if (b.jocuriJucate >= b.jocuriRateNr && noticeHidden() && b.creditsazi > 5000)
        firstwin_->showNotice("rate", f_.lang(120), "OK", f_.lang(19));
}

void MainMenu::build(const services::StartupFields& f, const Value& reply) {
    remove();
    firstwin_ = FirstWindow::create(f_, clock_, settings_, actions_, shO_, pictures_);
    auto& w = *firstwin_;
    if (auto parent = hooks_.parent ? hooks_.parent() : nullptr) parent->addChild(firstwin_);
    w.reArrangeItems(hooks_.offSetX ? hooks_.offSetX() : 0, hooks_.offSetY ? hooks_.offSetY() : 0);
    w.setVisible(true);
    // The notice: hidden, set up as the rate prompt.
    w.showNotice("rate", f.lang(120), "OK", f.lang(19));
    w.hideNotice();
    const double now = std::floor(clock_.epochMs() / 1000.0);
    const Value& endTime = f.lists.lastGameEndTime;
    if (!f.flags.lastGameEnded && !endTime.isNone() && now - endTime.toNumber() < 600)
        w.showNotice("return", f.lang(231), f.lang(124), f.lang(125));
    ratePromptRule();
    if (hooks_.animateWindow) hooks_.animateWindow(firstwin_);
    w.setLabel("jucatori", f.lang(194));
    w.setLabel("txt", f.lang(14));
    if (!f.lang(309).empty()) w.setLabel("trophyTxt", f.lang(309));
    w.setLabel("txt3", f.lang(16));
    w.setLabel("txtTop", f.lang(130));
    w.setLabel("txtFriends", f.lang(131));
    w.setLabel("txtShop", f.lang(132));
    w.setLabel("bar1", f.identity.username);
    w.setLabel("bar2", f.lang(234) + ": " + services::formatNumar(platform::numberToText(f.balances.credits)));
    w.setLabel("bonusGraph", f.switches.allowStopOn <= 0 ? bonusMinutes(localMinuteSecond(clock_.epochMs()).minute)
                                                         : std::string("BONUS"));
    w.setLabel("txtTurnee", f.lang(204));
    if (reply["newmessages"].looseEquals(Value(1))) w.addNewMessagesSign();
    w.setLogoFace(f.identity.limba == "ro" ? 1 : 2);
    if (reply["arataRFWB"].looseEquals(Value(1))) w.showAds(reply.text("RFWBimage"), reply.text("RFWBurl"));
}

void MainMenu::refresh(const services::StartupFields& f, const Value& reply) {
    if (!shown()) return;
    ratePromptRule();
    firstwin_->setLabel("jucatori", f.lang(194));
    if (reply["newmessages"].looseEquals(Value(1))) firstwin_->addNewMessagesSign();
    if (reply["arataRFWB"].looseEquals(Value(1)))
        firstwin_->showAds(reply.text("RFWBimage"), reply.text("RFWBurl"));
    else
        firstwin_->hideAds();
}

}  // namespace lobby
