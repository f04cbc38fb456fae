/*
 * Brings the table into the state a server record describes: a table state, a restart, a countdown
 * or the start of a hand. The last state or restart stays in cred_, and delayed restart steps look
 * there again to see whether it was replaced meanwhile. A hand start runs in stages: startJoc
 * stores the values, startJocPost waits for the table and its seats, startJocFrame waits for the
 * hand view and sets the turn, and startJocFrame2 deals the cards and reports the hand as drawn. A
 * restart ends in the same chain.
 */
#include "table/hand/HandStart.h"

#include <cmath>

#include "app/Scene.h"
#include "platform/Log.h"
#include "table/session/LobbyPort.h"
#include "table/tournament/TournamentConnection.h"

namespace table {

namespace {

constexpr int kPlayersLeftText = 9, kNotReadyText = 37, kCountdownText = 54, kHandWithoutYouText = 64,
              kNoHandText = 65, kWelcomeText = 137;

}  // namespace

double defaultBuyIn(double credits, double minCRED, double maxCRED, double exCredits) {
    // With limits 200 and 1000, credits of 5000 give 200 and credits of 600 give 600; an exCredits
    // of 700 replaces either, while one of exactly 200 changes nothing.
    double amount = credits > maxCRED ? minCRED : credits;
    if (exCredits > minCRED) amount = exCredits;
    return amount;
}

HandStart::HandStart(HandTable& table, TournamentConnection& tournament, LobbyPort& lobby, PresenceUpdate& presence)
    : t_(table),
      tournament_(tournament),
      lobby_(lobby),
      presence_(presence),
      reStartFrame1_(table.kit.scene().env().timers),
      restartJocFrame_(table.kit.scene().env().timers),
      prepareStart_(table.kit.scene().env().timers),
      startJocPost_(table.kit.scene().env().timers),
      startJocFrame_(table.kit.scene().env().timers),
      startJocFrame2_(table.kit.scene().env().timers) {}

bool HandStart::tableGone() {
    // More than a test: outside a tournament it also starts mobilInit when the screen is gone, and
    // the callers stop right after.
    if (t_.windows.tableScreenShown()) return false;
    if (!t_.tournament()) t_.kit.links().startup().mobilInit();
    return true;
}

// --- the table state ------------------------------------------------------------------

void HandStart::init(const protocol::TableStateRecord& state) {
    // A hand start still waiting for its seats belongs to the table before this state.
    startJocPost_.stop();
    // Each stage arms the next, so any of the three may be the one pending.
    startJocFrame_.stop();
    startJocFrame2_.stop();
    // This also ends a restart that still waits: its steps look for a RestartRecord in cred_ and
    // give up when they find a table state.
    cred_ = state;
    t_.state.flags.tryingTableConnection = false;
    t_.state.lists.puncteArray = platform::Value::object();
    t_.state.table.multiplu = state.multiplu;
    t_.betting.credits2 = 0;  // until the seat sync tells the own chips
    tournament_.armPlayersCheck();
    initFrame(state);
}

void HandStart::initFrame(const protocol::TableStateRecord& state) {
    if (auto* hand = t_.hand(); hand && hand->visible()) t_.removeJoc();
    if (tableGone()) return;
    auto& table = t_.state.table;
    // A restart or hand start that comes now waits until the seats are placed again.
    table.placesDone = false;
    table.gameStatus = state.gameStatus;
    table.multiplu = state.multiplu;
    table.minCRED = state.minCRED;
    table.maxCRED = state.maxCRED;
    table.exCredits = state.exCredits;
    table.smallBLIND = state.smallBLIND;
    t_.betting.bigBLIND = state.bigBLIND;
    table.aducChips = defaultBuyIn(t_.state.balances.credits, table.minCRED, table.maxCRED, table.exCredits);
    if (table.gameStatus) {
        jocStarted();
    } else {
        t_.betting.suntInJoc = false;
        t_.windows.addStartingWin(t_.lang(kNoHandText), "");
    }
    t_.betting.uid = state.uid;
    table.regula = state.regula;
    if (!t_.tournament()) presence_.send(t_.kit.config().tableUpdateHost);
    if (auto* screen = t_.table(); screen && screen->entries().empty()) t_.windows.addLogLine(t_.lang(kWelcomeText));
}

// --- the restart ----------------------------------------------------------------------

void HandStart::reStart(const protocol::RestartRecord& restart) {
    platform::log::info("table", "restart record for table id " + platform::numberToText(restart.uid));
    t_.state.flags.okfornext = true;
    cred_ = restart;
    eachFrameUntil(reStartFrame1_, [this] { return reStartFrame1(); });
}

bool HandStart::reStartFrame1() {
    if (!t_.state.table.placesDone) return false;
    const auto* restart = std::get_if<protocol::RestartRecord>(&cred_);
    if (!restart) return true;  // a table state came since
    // Copied out because restart points into cred_, which a new record would overwrite.
    const double chips = restart->puncteLaMasa;
    t_.state.flags.tryingTableConnection = false;
    t_.state.lists.puncteArray = platform::Value::object();
    tournament_.armPlayersCheck();
    reStartFrame(*restart);
    t_.betting.credits2 = chips;
    return true;
}

void HandStart::reStartFrame(const protocol::RestartRecord& restart) {
    // The table screen stays hidden after a reconnection until this record: it shows again
    // with the removal of the hand view, or here when there is none.
    if (t_.hand()) t_.removeJoc();
    else t_.windows.showTableScreen(false);
    if (tableGone()) return;
    // The blinds are not touched here; they come with the hand that the restart carries, if it
    // names them.
    t_.state.table.gameStatus = restart.gameStatus;
    t_.betting.uid = restart.uid;
    t_.state.table.regula = restart.regula;
    if (t_.tournament()) t_.setTableButtons(false, false);
    else presence_.send(t_.kit.config().servicesHost);
    // A restart always ends in a hand start.
    restartJocFrame_.once(0, [this] {
        // Looked up again, since a table state may have taken its place in the meantime; then no
        // hand starts. startJoc gets a reference into cred_, so it must not assign cred_.
        if (const auto* r = std::get_if<protocol::RestartRecord>(&cred_)) startJoc(r->hand);
    });
}

// --- a hand that runs ---------------------------------------------------------------------

void HandStart::jocStarted() {
    // The running hand is first set up as one the player only watches; showOwnHand then reverses
    // the window and suntInJoc when the table state has the player in it.
    t_.removeJoc();
    t_.screen.tipWin.closeByRule();
    t_.kit.scene().windows.wn.closeByRule();
    lobby_.closePlayerCard();
    t_.state.flags.okfornext = true;
    t_.windows.addStartingWin(t_.lang(kHandWithoutYouText), "");
    t_.betting.suntInJoc = false;
    t_.state.table.gameStatus = true;
    if (!t_.windows.tableScreenShown()) return;  // no hand view without its table
    // The hand view has to exist before showOwnHand, which uses it without a test.
    t_.postJoc();
    const auto* state = std::get_if<protocol::TableStateRecord>(&cred_);
    if (state && state->inJoc == 1) showOwnHand(*state);
}

// Dealt into the hand that runs: the own cards and the board, and no overlay.
void HandStart::showOwnHand(const protocol::TableStateRecord& state) {
    auto* hand = t_.hand();
    if (state.cards.size() == 2) hand->populate(state.cards[0], state.cards[1]);
    t_.betting.suntInJoc = true;
    hand->buttons.b1 = view::ActionButton{.visible = false, .txt = "FOLD", .act = "FOLD", .markShown = true};
    hand->refreshButtons();
    t_.closeStartingWin();
    t_.setTableButtons(false, false);
    t_.drawBoard(state.flop);
    t_.kit.hideLoading();
}

// --- the countdown ------------------------------------------------------------------------

void HandStart::prepareStartV2(const protocol::CountdownRecord& countdown) {
    // The countdown is captured by copy, because the caller's record may be gone by the time the
    // step runs.
    prepareStart_.once(0, [this, countdown] { prepareStartFrame(countdown); });
    t_.betting.suntInJoc = false;
    t_.showTableButtons(true);
    if (t_.tournament() || t_.betting.credits2 > 0) return;
    // No chips at a cash table: a ready player becomes not ready, and the buy-in opens.
    if (auto* screen = t_.table(); screen && screen->rdy->label() != t_.lang(kNotReadyText)) t_.windows.rdyf();
    t_.windows.addChipsWin();
}

void HandStart::prepareStartFrame(const protocol::CountdownRecord& countdown) {
    // Outside a tournament, a turn time of kFastTableSeconds or less skips the countdown window.
    if (!t_.tournament() && t_.betting.originalTimeLimit <= kFastTableSeconds) {
        t_.windows.rdyf();
        tournament_.stopPlayersCheck();
        return;
    }
    t_.windows.addStartingWin(t_.lang(kCountdownText), platform::numberToText(countdown.thetime) + "s");
    if (!t_.screen.startingWin.shown()) return;
    t_.screen.startingWin->startCount(countdown.thetime);
    t_.kit.dropIn(t_.screen.startingWin.get());
}

void HandStart::cancelStart() { t_.windows.addStartingWin(t_.lang(kNoHandText), ""); }

// --- the hand start ------------------------------------------------------------------------

void HandStart::startJoc(const protocol::HandStartRecord& start) {
    auto& table = t_.state.table;
    auto& b = t_.betting;
    // A blind or pot that the record leaves out keeps its earlier value.
    if (start.smallBLIND) table.smallBLIND = *start.smallBLIND;
    if (start.bigBLIND) b.bigBLIND = *start.bigBLIND;
    if (start.smallBLINDPot) table.smallBLINDPot = *start.smallBLINDPot;
    if (start.bigBLINDPot) table.bigBLINDPot = *start.bigBLINDPot;
    t_.closeStartingWin();
    view::applyMoveTime(b, start.moveTime);
    t_.screen.tipWin.closeByRule();
    t_.kit.scene().windows.wn.closeByRule();
    b.myPot = 0;
    table.gameStatus = true;
    b.potRaises = 1;
    b.raises = app::kRaisesPerRound;
    // A tournament hand is never offered again from the main menu.
    t_.state.flags.lastGameEnded = t_.tournament();
    if (t_.tournament() && start.numarRamasiJucatori && start.numarTotalJucatori && *start.numarRamasiJucatori >= 0 &&
        *start.numarTotalJucatori >= 0)
        t_.windows.addLogLine(t_.lang(kPlayersLeftText) + ": " + platform::numberToText(*start.numarRamasiJucatori) +
                              "/" + platform::numberToText(*start.numarTotalJucatori));
    // Comes after lastGameEnded is set, because it writes that flag to the store.
    storeLastGame();
    cc_ = start.carti;
    table.dealerId = start.dealerId;
    b.turnId = start.turnId;
    table.bigBlindId = start.bigBlindId;
    table.smallBlindId = start.smallBlindId;
    b.act = "BET";
    // Only a starting value: drawBlindsAndDealer sets it anew by the player's own blind.
    b.actualbet = b.bigBLIND;
    b.lastActualBet = 0;
    b.suntInJoc = true;
    eachFrameUntil(startJocPost_, [this] { return startJocPost(); });
    if (auto* screen = t_.table())
        for (int spot = 0; spot <= TableWindow::kOwnSeat; ++spot) screen->panel(spot)->readyface->setVisible(false);
    t_.windows.seats().syncFrameTable();
}

// The last game's table, for the return-to-table prompt; saved with the store's next flush.
void HandStart::storeLastGame() {
    auto& table = t_.state.table;
    table.lastGameEndTime = std::floor(static_cast<double>(t_.kit.clock().epochMs()) / 1000.0);
    table.lastGameTable = table.numarMasa;
    table.lastGameCnr = table.cnr;
    auto& store = t_.kit.scene().shO;
    // Without a store the values still stand in the scene's table state.
    if (!store) return;
    store->data.set("lastGameEnded", t_.state.flags.lastGameEnded);
    store->data.set("lastGameEndTime", table.lastGameEndTime);
    store->data.set("lastGameTable", table.lastGameTable);
    store->data.set("lastGameCnr", table.lastGameCnr);
}

bool HandStart::startJocPost() {
    // A hand start can come before the seats are laid out, so this is tried again until both
    // conditions hold.
    if (!t_.windows.tableScreenShown() || !t_.state.table.placesDone) return false;
    t_.postJoc();
    // Armed before this stage ends, so drawingHand has no gap in which a turn could slip past
    // HandFlow's queue.
    eachFrameUntil(startJocFrame_, [this] { return startJocFrame(); });
    return true;
}

bool HandStart::startJocFrame() {
    if (!t_.hand()) return false;
    auto& b = t_.betting;
    const auto& table = t_.state.table;
    auto* screen = t_.table();
    if (b.ownTurn()) {
        const bool blind = b.uid == table.smallBlindId || b.uid == table.bigBlindId;
        // With blinds of 10 and 20, a player on either blind gets 10 here and anyone else 20.
        // drawBlindsAndDealer later overwrites actualbet but leaves minimbet.
        b.minimbet = b.actualbet = blind ? table.smallBLIND : b.bigBLIND;
        if (screen) screen->u->addTime(b.originalTimeLimit);
        t_.playTurnSound();
    } else if (b.turnId > -1) {
        // Another seat's clock runs on the others' limit; a turnId of -1 gives nobody a clock.
        if (int panel = t_.panelOf(b.turnId); panel >= 0) screen->panel(panel)->addTime(b.originalTimeLimitOthers);
    }
    startJocFrame2_.once(0, [this] { startJocFrame2(); });
    return true;
}

bool HandStart::drawingHand() const {
    // HandFlow holds back turns, rounds and results while one of these stages is pending.
    return startJocPost_.armed() || startJocFrame_.armed() || startJocFrame2_.armed();
}

void HandStart::startJocFrame2() {
    if (auto* hand = t_.hand()) {
        hand->populate(cc_[0], cc_[1]);
        drawBlindsAndDealer();
        hand->buttons.b1.visible = hand->buttons.b2.visible = true;
        // The call button reads CHECK when there is nothing to call (the big blind's own turn).
        t_.showActionButtons({0, 1, 1});
    }
    // Called last, so that held turns meet finished buttons and bets, and also without a hand
    // view, so that they are not left waiting.
    if (handDrawn_) handDrawn_();
}

void HandStart::drawBlindsAndDealer() {
    auto* hand = t_.hand();
    auto& b = t_.betting;
    const auto& table = t_.state.table;
    if (auto* screen = t_.table()) {
        for (int i = 0; i < TableWindow::kOtherSeats; ++i) {
            const double id = screen->panel(i)->uid;
            if (id == table.bigBlindId) hand->addPot(i, table.bigBLINDPot, 1);
            else if (id == table.smallBlindId) hand->addPot(i, table.smallBLINDPot, 1);
            // Tested apart from the blinds, since one seat can be dealer and blind at once.
            if (id == table.dealerId) hand->addDealerBut(i);
        }
    }
    // With blinds of 10 and 20 the player has this much to call: 0 on the big blind, 10 on the
    // small blind, 20 elsewhere.
    if (b.uid == table.bigBlindId) {
        b.bsum = b.actualbet = 0;
        hand->addPot(view::kOwnSpot, table.bigBLINDPot, 1);
    } else if (b.uid == table.smallBlindId) {
        b.bsum = b.actualbet = table.smallBLIND;
        hand->addPot(view::kOwnSpot, table.smallBLINDPot, 1);
    } else {
        b.bsum = b.actualbet = b.bigBLIND;
    }
    if (b.uid == table.dealerId) hand->addDealerBut(view::kOwnSpot);
}

}  // namespace table
