/*
 * Routes the table callbacks to the parts that handle them, holding some back while a new hand is
 * still being drawn. onCallback decides between now and later, handle does the routing, and
 * playHeld empties the queue when HandStart reports the hand as drawn. The parts share one
 * HandTable, which therefore has to be built first. A callback that no branch names is ignored
 * without a message.
 */
#include "table/hand/HandFlow.h"

#include <variant>

#include "app/Scene.h"
#include "table/connection/TableConnection.h"
#include "table/protocol/Overloaded.h"

namespace table {

HandFlow::HandFlow(app::WindowKit& kit, Ports ports)
    : table_(kit, ports.screen, ports.windows, ports.connection),
      presence_(kit, ports.gateway),
      start_(table_, ports.tournament, ports.lobby, presence_),
      turns_(table_),
      showdown_(table_) {
    ports.windows.setActionHandler([this](const std::string& act, double amount) { turns_.faction(act, amount); });
    start_.onHandDrawn([this] { playHeld(); });
}

// The handler captures this object, so it must not outlive it.
HandFlow::~HandFlow() { table_.windows.setActionHandler(nullptr); }

namespace {

// The callbacks that move a running hand on: they belong to the hand view of their hand.
bool movesTheHand(const protocol::TableCallback& callback) {
    return std::holds_alternative<protocol::TurnRecord>(callback) ||
           std::holds_alternative<protocol::BettingRoundRecord>(callback) ||
           std::holds_alternative<protocol::HandResultRecord>(callback) ||
           std::holds_alternative<protocol::TrownOut>(callback);
}

}  // namespace

void HandFlow::onCallback(const protocol::TableCallback& callback) {
    // Table states, restarts and hand starts pass at once even while a hand is being drawn, since
    // they replace that hand.
    if (!start_.drawingHand() || !movesTheHand(callback)) return handle(callback);
    // With 32 callbacks waiting, the oldest makes room for the newest.
    if (held_.size() == kMaxHeld) held_.pop_front();
    held_.push_back(callback);
}

void HandFlow::handle(const protocol::TableCallback& callback) {
    std::visit(protocol::Overloaded{
                   [this](const protocol::TableStateRecord& r) {
                       held_.clear();
                       start_.init(r);
                   },
                   [this](const protocol::RestartRecord& r) {
                       held_.clear();
                       start_.reStart(r);
                   },
                   [this](const protocol::JocStarted&) { start_.jocStarted(); },
                   [this](const protocol::CountdownRecord& r) { start_.prepareStartV2(r); },
                   [this](const protocol::CancelStart&) { start_.cancelStart(); },
                   [this](const protocol::HandStartRecord& r) {
                       held_.clear();
                       start_.startJoc(r);
                   },
                   [this](const protocol::TurnRecord& r) { turns_.changeTurn(r); },
                   [this](const protocol::BettingRoundRecord& r) { turns_.changeEtapa(r); },
                   [this](const protocol::HandResultRecord& r) { showdown_.showWinner(r); },
                   [this](const protocol::TrownOut&) { turns_.trownOut(); },
                   [this](const protocol::AruncaAfara&) { aruncaAfara(); },
                   [](const auto&) {},
               },
               callback);
}

void HandFlow::playHeld() {
    std::deque<protocol::TableCallback> held;
    // The queue is emptied before anything is played, so changes to held_ during the loop cannot
    // disturb it.
    held.swap(held_);
    for (const auto& callback : held) handle(callback);
}

void HandFlow::aruncaAfara() {
    auto& b = table_.betting;
    table_.hideActionButtons();
    // Asked before suntInJoc is cleared below: the cards are dimmed only for a player who was in
    // the hand.
    if (b.suntInJoc) table_.dimOwnCards();
    b.suntInJoc = false;
    if (auto* screen = table_.table()) {
        if (b.credits2 < table_.state.table.maxCRED) screen->addChipsBut->setVisible(false);
        screen->rdy->setVisible(false);
    }
    // Set before mobilInit and the close, so that whatever they run already sees it.
    table_.state.flags.aruncatAfara = true;
    table_.kit.links().startup().mobilInit();
    if (table_.connection.connected()) table_.connection.close();
}

}  // namespace table
