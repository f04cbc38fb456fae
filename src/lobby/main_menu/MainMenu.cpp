#include "lobby/main_menu/MainMenu.h"

#include <cmath>

#include "lobby/main_menu/MainMenuRules.h"
#include "services/FormatNumar.h"

namespace lobby {

using platform::Value;

MainMenu::MainMenu(app::SceneState& state, const platform::Clock& clock, MainMenuSettings settings,
                   MainMenuActions actions, std::shared_ptr<platform::StoredObject> shO, Hooks hooks,
                   platform::PictureLoader* pictures)
    : s_(state),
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
    const auto& b = s_.balances;
    if (b.jocuriJucate >= b.jocuriRateNr && noticeHidden() && b.creditsazi > 5000)
        firstwin_->showNotice("rate", s_.lists.lang(120), "OK", s_.lists.lang(19));
}

void MainMenu::build(const Value& reply) {
    remove();
    firstwin_ = FirstWindow::create(s_, clock_, settings_, actions_, shO_, pictures_);
    auto& w = *firstwin_;
    if (auto parent = hooks_.parent ? hooks_.parent() : nullptr) parent->addChild(firstwin_);
    w.reArrangeItems(hooks_.offSetX ? hooks_.offSetX() : 0, hooks_.offSetY ? hooks_.offSetY() : 0);
    w.setVisible(true);
    // The notice: hidden, set up as the rate prompt.
    w.showNotice("rate", s_.lists.lang(120), "OK", s_.lists.lang(19));
    w.hideNotice();
    const double now = std::floor(clock_.epochMs() / 1000.0);
    const Value& endTime = s_.table.lastGameEndTime;
    if (!s_.flags.lastGameEnded && !endTime.isNone() && now - endTime.toNumber() < 600)
        w.showNotice("return", s_.lists.lang(231), s_.lists.lang(124), s_.lists.lang(125));
    ratePromptRule();
    if (hooks_.animateWindow) hooks_.animateWindow(firstwin_);
    w.setLabel("jucatori", s_.lists.lang(194));
    w.setLabel("txt", s_.lists.lang(14));
    if (!s_.lists.lang(309).empty()) w.setLabel("trophyTxt", s_.lists.lang(309));
    w.setLabel("txt3", s_.lists.lang(16));
    w.setLabel("txtTop", s_.lists.lang(130));
    w.setLabel("txtFriends", s_.lists.lang(131));
    w.setLabel("txtShop", s_.lists.lang(132));
    w.setLabel("bar1", s_.identity.username);
    w.setLabel("bar2", s_.lists.lang(234) + ": " + services::formatNumar(platform::numberToText(s_.balances.credits)));
    w.setLabel("bonusGraph", s_.switches.allowStopOn <= 0 ? bonusMinutes(localMinuteSecond(clock_.epochMs()).minute)
                                                         : std::string("BONUS"));
    w.setLabel("txtTurnee", s_.lists.lang(204));
    if (reply["newmessages"].looseEquals(Value(1))) w.addNewMessagesSign();
    w.setLogoFace(s_.identity.limba == "ro" ? 1 : 2);
    if (reply["arataRFWB"].looseEquals(Value(1))) w.showAds(reply.text("RFWBimage"), reply.text("RFWBurl"));
}

void MainMenu::refresh(const Value& reply) {
    if (!shown()) return;
    ratePromptRule();
    firstwin_->setLabel("jucatori", s_.lists.lang(194));
    if (reply["newmessages"].looseEquals(Value(1))) firstwin_->addNewMessagesSign();
    if (reply["arataRFWB"].looseEquals(Value(1)))
        firstwin_->showAds(reply.text("RFWBimage"), reply.text("RFWBurl"));
    else
        firstwin_->hideAds();
}

}  // namespace lobby
