/*
 * Turns join steps, server records and taps into changes on the table's windows. Server records
 * enter through onCallback, which sorts them by type, and end as log lines, seat labels, notices
 * or card sets; taps leave through the connection, the buy-in, the chat or the action handler. The
 * windows live in the slots of `screen_`, which other code can fill or empty between calls, so a
 * slot is tested before its window is used. The ready state has no field of its own: it is read
 * back from the button's label.
 */
#include "table/screen/TableWindows.h"

#include <variant>

#include "app/NamedCall.h"
#include "app/Scene.h"
#include "app/notices/WinNotice.h"
#include "platform/display/HtmlText.h"
#include "table/connection/TableConnection.h"
#include "table/protocol/Overloaded.h"
#include "table/seats/BlockedNames.h"

namespace table {

using platform::escapeHtml;

namespace {

// Indexes for `kit_.lang`. 38 and 37 are the two labels of the same ready button, and 38 is the
// one that readyShown takes for ready.
constexpr int kReadyText = 38, kNotReadyText = 37, kAddChipsText = 264, kEmptySeatText = 53;
constexpr double kOwnTurnSeconds = 30;
constexpr double kCardSetRight = 70, kCardSetUp = 20;
const char* const kJackpotLabel = "JACKPOT!";

}  // namespace

// `betting` is declared before the private members, so it is bound before `buyIn_` and `seats_`
// are given its `credits2`. `buyIn_` is likewise built before `seats_`, whose callback opens the
// buy-in through `this`.
TableWindows::TableWindows(app::WindowKit& kit, TableScreen& screen, Ports ports)
    : betting(kit.state().table.betting),
      kit_(kit),
      screen_(screen),
      ports_(ports),
      buyIn_(kit, screen.chipsWin, ports.connection, betting.credits2),
      chat_(kit, screen.chat, ports.connection, ports.playerCards),
      seats_(kit, {screen.tableWin, screen.joc, betting.credits2, [this] { buyIn_.addChipsWin(); }}) {}

double TableWindows::ownUid() const { return betting.uid; }

// --- what joining a table asks ------------------------------------------------------

void TableWindows::openTableScreen(bool tournament) {
    auto w = kit_.open(screen_.tableWin, TableWindow::create(kit_, *this, ports_.pictures), false);
    kit_.scene().env().device.setKeepAwake(true);
    w->u->readyface->setVisible(false);
    w->addChipsBut->setLabel(kit_.lang(kAddChipsText));
    // A new screen starts with the not-ready label, so readyShown answers false until the label is
    // changed.
    w->rdy->setLabel(kit_.lang(kNotReadyText));
    w->addChipsBut->setVisible(!tournament);
    w->rdy->setVisible(!tournament);
    // The screen is filled while hidden; showTableScreen reveals it, with or without the drop-in.
    // Tournament tables keep both buttons, but hidden, so code that reads the ready label still
    // works there.
    w->setVisible(false);
}

bool TableWindows::tableScreenShown() const { return screen_.tableWin.shown(); }

void TableWindows::showTableScreen(bool dropIn) {
    if (!screen_.tableWin) return;
    screen_.tableWin->setVisible(true);
    if (dropIn) kit_.dropIn(screen_.tableWin.get());
}

void TableWindows::hideTableScreen() {
    if (screen_.tableWin) screen_.tableWin->setVisible(false);
}

void TableWindows::loadOwnPicture(const std::string& url) {
    if (screen_.tableWin) screen_.tableWin->u->loadPic(url);
}

bool TableWindows::handViewExists() const { return screen_.joc.shown(); }

void TableWindows::setHandViewVisible(bool visible) {
    if (screen_.joc) screen_.joc->setVisible(visible);
}

// A new overlay replaces the shown one, and with it a countdown that still runs.
void TableWindows::addStartingWin(const std::string& first, const std::string& second) {
    if (!screen_.tableWin.shown()) return;
    if (screen_.startingWin.shown()) screen_.startingWin->kill();
    kit_.open(screen_.startingWin, StartingWindow::create(kit_), false);
    // The new overlay lands on top, so an open buy-in is added again to come in front of it, and
    // the exit button is raised after both.
    if (screen_.chipsWin.shown()) kit_.scene().addChild(screen_.chipsWin.get());
    kit_.raiseExitButton();
    screen_.startingWin->setTexts(first, second);
}

void TableWindows::removeTableWindows() {
    if (screen_.joc) screen_.joc->kill();
    screen_.joc.clear();
    screen_.tableWin.remove();
}

std::shared_ptr<view::HandView> TableWindows::newHandView() {
    // The old view is ended before its slot is overwritten, since afterwards nothing here could
    // reach it.
    if (screen_.joc) screen_.joc->kill();
    auto hand = view::HandView::create(kit_, *this, betting, kit_.state().table.potBet);
    screen_.joc.set(hand);
    auto& scene = kit_.scene();
    // Directly above the table screen: with the table at index 3 the hand goes in at 4, below
    // whatever else lay over the table. Without a table screen it goes on top of the scene.
    const int above = screen_.tableWin.shown() ? scene.getChildIndex(screen_.tableWin.get()) + 1 : scene.numChildren();
    scene.addChildAt(hand, above);
    // The order counts: the chat is added last and so ends above the buy-in, and the exit button
    // is raised over both.
    for (app::WindowSlotBase* slot : std::initializer_list<app::WindowSlotBase*>{&screen_.chipsWin, &screen_.chat})
        if (slot->shown()) scene.addChild(slot->window()->self());
    kit_.raiseExitButton();
    return hand;
}

// --- the table screen's buttons -----------------------------------------------------

bool TableWindows::readyShown() const {
    // Compares the shown text with text 38, so whoever relabels the button must use exactly these
    // language texts. Without a table screen the answer is false.
    return screen_.tableWin && screen_.tableWin->rdy->label() == kit_.lang(kReadyText);
}

// The label follows what the server reports in the next seat sync, not the tap.
void TableWindows::rdyf() {
    // Asks for the opposite of what is shown. A second tap before the sync therefore queues the
    // same wish again instead of taking the first one back.
    ports_.connection.queueReady(!readyShown());
    betting.originalTimeLimit = kOwnTurnSeconds;
}

void TableWindows::seatClicked(const seats::SeatPanel& panel) {
    const std::string& name = panel.shownName();
    // A free seat shows either no name or text 53, and neither has a player card to open.
    if (name.empty() || name == kit_.lang(kEmptySeatText)) return;
    ports_.playerCards.addPlayerInfo(name);
}

void TableWindows::addTipWin() {
    if (screen_.tipWin.shown()) return;
    const auto& s = kit_.state();
    // The text is composed here from the jackpot state the seat sync holds at this moment, and
    // handed to the popup as a finished string.
    kit_.open(screen_.tipWin, TipWindow::create(kit_, jackpotInfoText(seats_.jackpot(), s.lists.langs, s.identity.limba)),
              true);
}

void TableWindows::blow(const std::string& kind, seats::SeatPanel& target, seats::SeatPanel& thrower) {
    // An empty `thrownItems` function is allowed and plays nothing.
    if (screen_.tableWin && ports_.thrownItems) ports_.thrownItems(*screen_.tableWin.get(), kind, target, thrower);
}

void TableWindows::addLogLine(const std::string& text) {
    if (screen_.tableWin) screen_.tableWin->addTXT(text);
}

// --- the hand view's taps -----------------------------------------------------------

void TableWindows::faction(const std::string& act, double amount) {
    // Until setActionHandler has supplied a handler, an action is only reported under its name and
    // goes nowhere.
    if (actionHandler_) actionHandler_(act, amount);
    else app::reportNotBuilt("faction");
}

bool TableWindows::sendCards(const protocol::CardRecord& first, const protocol::CardRecord& second) {
    // True means the cards were handed to the connection, not that the server took them. Nothing
    // is sent while disconnected or while `gameStatus` is set.
    if (!ports_.connection.connected() || kit_.state().table.gameStatus) return false;
    ports_.connection.sendCards(first, second);
    return true;
}

// --- the table server's callbacks and syncs -----------------------------------------

void TableWindows::onCallback(const protocol::TableCallback& callback) {
    // The generic last lambda accepts the record types without a handler here; the typed ones win
    // over it as exact matches. A new record type therefore compiles without a handler and is
    // silently ignored.
    std::visit(protocol::Overloaded{
                   [this](const protocol::ChatLineRecord& line) {
                       // The chat gets a null table window when the screen is not open.
                       chat_.lineArrived(line, screen_.tableWin.shown() ? screen_.tableWin.get().get() : nullptr);
                   },
                   [this](const protocol::ChipsReplyRecord& reply) { chipsAnswer(reply); },
                   [this](const protocol::ThrownItemRecord& item) { bombUser(item); },
                   [this](const protocol::JackpotWinRecord& win) { jackPotWin(win); },
                   [this](const protocol::ShownCards& shown) { shownCards(shown); },
                   [this](const protocol::SeatInfoRecord& info) { infoLoc(info); },
                   [this](const protocol::Discon& lost) { discon(lost); },
                   [](const auto&) {},
               },
               callback);
}

void TableWindows::onUsersSync(const platform::Value& slots) { seats_.syncHandlerTable(slots); }
void TableWindows::onJackpotSync(const platform::Value& slots) { seats_.syncHandlerJackPotSO(slots); }

void TableWindows::chipsAnswer(const protocol::ChipsReplyRecord& reply) {
    // The reply goes to the buy-in first, even when no table screen is open. If it answers true
    // and the player is not ready, rdyf runs as if tapped, which here can only ask for ready.
    if (buyIn_.answer(reply) && screen_.tableWin.shown() && !readyShown()) rdyf();
}

// Thrown items name players by their account ids.
void TableWindows::bombUser(const protocol::ThrownItemRecord& item) {
    if (!screen_.tableWin.shown() || !item.from || !item.who) return;
    auto& table = *screen_.tableWin.get();
    seats::SeatPanel *thrower = nullptr, *target = nullptr;
    for (int i = 0; i < TableWindow::kOtherSeats; ++i) {
        seats::SeatPanel* p = table.panel(i).get();
        // One panel of the loop is either thrower or target, not both. If both ids name the same
        // other seat, no target is found and nothing plays.
        if (p->accountId == *item.from) thrower = p;
        else if (p->accountId == *item.who) target = p;
    }
    // The loop covers only the eight other seats, so the own panel is matched separately by the
    // player's account id and overrides what the loop found.
    const double own = kit_.state().identity.useru.toNumber();
    if (*item.from == own) thrower = table.u.get();
    if (*item.who == own) target = table.u.get();
    // Items from a blocked player are dropped before anything is drawn. The name comes from the
    // panel because the test works on names, while the record is matched by ids.
    if (thrower && seats::isBlocked(kit_.state().identity.blocked_users, thrower->shownName())) return;
    if (thrower && target) blow(item.tip, *target, *thrower);
    if (screen_.joc.shown()) kit_.scene().addChild(screen_.joc.get());
}

void TableWindows::jackPotWin(const protocol::JackpotWinRecord& win) {
    auto table = screen_.tableWin.shown() ? screen_.tableWin.get() : nullptr;
    for (const auto& winner : win.winners) {
        // Winners are matched by the table's `uid`, not by the account id that thrown items use.
        if (winner.id == ownUid()) {
            if (table) table->u->addAction(kJackpotLabel);
            // Text 252 when the win counts one player, 286 for any other number.
            app::WinNotice::show(kit_, win.winValue, kit_.lang(win.players == 1 ? 252 : 286));
        } else if (table) {
            for (int i = 0; i < TableWindow::kOtherSeats; ++i)
                if (table->panel(i)->uid == winner.id) table->panel(i)->addAction(kJackpotLabel);
        }
        // Each winner gets a log line, the own player included and also those without a panel
        // here. The name is escaped because log entries are formatted text.
        addLogLine(escapeHtml(winner.name) + " " + kit_.lang(287));
    }
}

void TableWindows::shownCards(const protocol::ShownCards& shown) {
    // The two halves are independent: `uid` puts the cards beside a seat, `username` writes the
    // log line, and a record may carry either, both or neither.
    if (shown.uid && screen_.tableWin.shown()) {
        auto& table = *screen_.tableWin.get();
        for (int i = 0; i < TableWindow::kOtherSeats; ++i) {
            const auto& panel = table.panel(i);
            // A card set needs the matching seat, both cards and a hand view to hold it.
            if (panel->uid != *shown.uid || !shown.first || !shown.second || !screen_.joc.shown()) continue;
            auto set = screen_.joc->addCardSet(shown.first->face, shown.first->card.cl, shown.second->face,
                                               shown.second->card.cl);
            // A panel at (100, 200) gets its cards at (170, 180).
            set->setPosition(panel->x() + kCardSetRight, panel->y() - kCardSetUp);
            kit_.dropIn(set);
        }
    }
    if (shown.username) {
        // A card that was not sent adds nothing, so the line may name one face or none.
        const std::string faces = (shown.first ? shown.first->face : "") + (shown.second ? shown.second->face : "");
        addLogLine(escapeHtml(*shown.username) + " " + kit_.lang(284) + ": " + escapeHtml(faces));
    }
}

void TableWindows::infoLoc(const protocol::SeatInfoRecord& info) {
    // The line is written only while a hand view is open as well as the table screen.
    if (!screen_.joc.shown() || !screen_.tableWin) return;
    addLogLine(escapeHtml(info.username) + " " + kit_.lang(305) + ": " + escapeHtml(info.loc));
}

void TableWindows::discon(const protocol::Discon& lost) {
    // The notice appears on the hand view, and only while `suntInJoc` is set.
    if (!screen_.joc.shown() || !betting.suntInJoc) return;
    screen_.joc->showNotice(lost.username + " " + kit_.lang(104));
}

}  // namespace table
