/*
 * Plays the end of a hand in three timed steps: the result clears the turn display, a delayed step
 * marks and pays the winners, and the next frame closes the hand. The later steps read the copy of
 * the result kept in `paramsWinner_`. `gameStatus` lets a result in once, and `suntInJoc` stays
 * set until the last step because the payout still asks whether the player took part.
 */
#include "table/hand/Showdown.h"

#include "app/Scene.h"
#include "app/SoundEffects.h"
#include "platform/display/HtmlText.h"
#include "table/hand/ResultLines.h"

namespace table {

namespace {
constexpr int kWinnerLabel = 285;
constexpr double kCardSetRight = 70, kCardSetUp = 20;
}  // namespace

Showdown::Showdown(HandTable& table)
    : t_(table), showWinnerFrame2int_(table.kit.scene().env().timers), frame3_(table.kit.scene().env().timers) {}

void Showdown::showWinner(const protocol::HandResultRecord& result) {
    auto* hand = t_.hand();
    // The running hand's result is shown once: a copy that comes again after it would pay the
    // pot out a second time and count the hand twice.
    if (!hand || !t_.state.table.gameStatus) return;
    // Cleared at once, so that a repeated result is stopped by the check above even during the
    // delay.
    t_.state.table.gameStatus = false;
    paramsWinner_ = result;
    hand->removePots();
    t_.hideActionButtons();
    t_.stopOwnTimeBar();
    // A result without a pot keeps the amount already stored, which `showMainPot` then draws.
    if (result.potBet > 0) t_.state.table.potBet = result.potBet;
    t_.showMainPot();
    t_.stopTimeBars();
    t_.stopActionLabels();
    t_.showTableButtons(true);
    showWinnerFrame2int_.once(kResultDelayMs, [this] { showWinnerFrame2(); });
}

// Without a showdown the id plays no part. At a showdown, entries of 300 for one id and 0 for
// another give 300 and nothing.
std::optional<double> Showdown::wonBy(double id) const {
    const auto& r = paramsWinner_;
    if (r.showCardsAtEnd == 0) return r.winPot;
    const double* amount = r.winPots.find(id);
    if (!amount || !(*amount > 0)) return std::nullopt;
    return *amount;
}

// Each winner's pot leaves a second after the one before it; a winner id that is no player
// still takes its place in that order.
void Showdown::showWinnerFrame2() {
    // The hand view can go during the delay; then nothing is paid out on screen or counted.
    if (!t_.hand()) return;
    const auto& winners = paramsWinner_.winners;
    for (std::size_t k = 0; k < winners.size(); ++k) {
        if (!(winners[k] > 0)) continue;
        if (winners[k] == t_.betting.uid) ownWin(k, winners[k]);
        else otherWin(k, winners[k]);
    }
    if (paramsWinner_.comision > 0) t_.windows.addLogLine(commissionLine(t_.state.lists, paramsWinner_.comision));
    frame3_.once(0, [this] { showwinnerframe3(); });
}

void Showdown::ownWin(std::size_t k, double id) {
    auto* hand = t_.hand();
    auto* table = t_.table();
    // The first winner is marked before his amount is looked up, so the mark does not depend on
    // it.
    if (k == 0) {
        t_.kit.sounds().playSoundWin();
        if (table) {
            table->u->addWinner();
            table->u->addAction(t_.lang(kWinnerLabel));
        }
    }
    const std::optional<double> amount = wonBy(id);
    if (!amount) return;
    const auto& texts = t_.state.lists;
    if (paramsWinner_.showCardsAtEnd == 0) {
        t_.windows.addLogLine(foldWinLine(texts, winnerText(texts), *amount));
    } else {
        // A winner without a hand entry still gets his line, with an empty description.
        const std::string* english = paramsWinner_.winHands.find(id);
        t_.windows.addLogLine(
            showdownWinLine(texts, winnerText(texts), k == 0, *amount, shownHand(texts, english ? *english : "")));
        hand->cardsShown = true;  // the server shows them: a tap sends nothing more
    }
    // The delay follows the place in the list: 1 for the first winner, 3 for the third, even if
    // the second was skipped.
    hand->addPotDelayed(static_cast<double>(k + 1), view::kOwnSpot, *amount, 1, false, true);
}

void Showdown::otherWin(std::size_t k, double id) {
    auto* hand = t_.hand();
    const int i = t_.panelOf(id);
    if (i < 0) return;  // not seated here
    // `panelOf` found a seat, so the table screen is there.
    const auto& panel = t_.table()->panel(i);
    if (k == 0) {
        // An onlooker has lost nothing and hears no sound.
        if (t_.betting.suntInJoc && t_.state.flags.sndAllow) t_.kit.sounds().playLost();
        panel->addAction(t_.lang(kWinnerLabel));
        panel->addWinner();
    }
    const std::optional<double> amount = wonBy(id);
    if (!amount) return;
    const auto& texts = t_.state.lists;
    const std::string winner = winnerText(texts, platform::escapeHtml(panel->shownName()));
    hand->addPotDelayed(static_cast<double>(k + 1), i, *amount, 1, false, true);
    if (paramsWinner_.showCardsAtEnd == 0) {
        t_.windows.addLogLine(foldWinLine(texts, winner, *amount));
        return;
    }
    const std::string* english = paramsWinner_.winHands.find(id);
    t_.windows.addLogLine(showdownWinLine(texts, winner, k == 0, *amount, shownHand(texts, english ? *english : "")));
    if (const auto* cards = paramsWinner_.winCards.find(id)) {
        const auto& [first, second] = *cards;
        auto set = hand->addCardSet(protocol::cardFaceText(first.nr), first.cl, protocol::cardFaceText(second.nr),
                                    second.cl);
        // Placed before the drop-in starts: a panel at (100, 200) puts the cards at (170, 180).
        set->setPosition(panel->x() + kCardSetRight, panel->y() - kCardSetUp);
        t_.kit.dropIn(set);
    }
}

// Runs a frame after the payouts are queued, so `otherWin` still sees the player as part of the
// hand.
void Showdown::showwinnerframe3() {
    auto& balances = t_.state.balances;
    balances.jocuriJucate += 1;
    t_.kit.writeKey("jocuri", balances.jocuriJucate);
    t_.betting.suntInJoc = false;
}

}  // namespace table
