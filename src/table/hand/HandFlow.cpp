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
    start_.onHandDrawn([this] { playHeldTurns(); });
}

HandFlow::~HandFlow() { table_.windows.setActionHandler(nullptr); }

void HandFlow::onCallback(const protocol::TableCallback& callback) {
    std::visit(protocol::Overloaded{
                   [this](const protocol::TableStateRecord& r) {
                       heldTurns_.clear();
                       start_.init(r);
                   },
                   [this](const protocol::RestartRecord& r) {
                       heldTurns_.clear();
                       start_.reStart(r);
                   },
                   [this](const protocol::JocStarted&) { start_.jocStarted(); },
                   [this](const protocol::CountdownRecord& r) { start_.prepareStartV2(r); },
                   [this](const protocol::CancelStart&) { start_.cancelStart(); },
                   [this](const protocol::HandStartRecord& r) {
                       heldTurns_.clear();
                       start_.startJoc(r);
                   },
                   [this](const protocol::TurnRecord& r) { changeTurn(r); },
                   [this](const protocol::BettingRoundRecord& r) { turns_.changeEtapa(r); },
                   [this](const protocol::HandResultRecord& r) { showdown_.showWinner(r); },
                   [this](const protocol::TrownOut&) { turns_.trownOut(); },
                   [this](const protocol::AruncaAfara&) { aruncaAfara(); },
                   [](const auto&) {},
               },
               callback);
}

void HandFlow::changeTurn(const protocol::TurnRecord& turn) {
    if (!start_.drawingHand()) return turns_.changeTurn(turn);
    if (heldTurns_.size() == kMaxHeldTurns) heldTurns_.pop_front();
    heldTurns_.push_back(turn);
}

void HandFlow::playHeldTurns() {
    std::deque<protocol::TurnRecord> held;
    held.swap(heldTurns_);
    for (const auto& turn : held) turns_.changeTurn(turn);
}

void HandFlow::aruncaAfara() {
    auto& b = table_.betting;
    table_.hideActionButtons();
    if (b.suntInJoc) table_.dimOwnCards();
    b.suntInJoc = false;
    if (auto* screen = table_.table()) {
        if (b.credits2 < table_.state.table.maxCRED) screen->addChipsBut->setVisible(false);
        screen->rdy->setVisible(false);
    }
    table_.state.flags.aruncatAfara = true;
    table_.kit.links().startup().mobilInit();
    if (table_.connection.connected()) table_.connection.close();
}

}  // namespace table
