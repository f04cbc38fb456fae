/*
 * Joins log lines from the language texts in a fixed word order. The line builders escape nothing
 * themselves, so the winner and the hand must come in ready for formatted text, as `winnerText`
 * with an escaped name and `shownHand` supply them.
 */
#include "table/hand/ResultLines.h"

#include "platform/Value.h"
#include "platform/display/HtmlText.h"
#include "table/protocol/HandPhrases.h"

namespace table {

namespace {
constexpr int kYouWin = 86, kWins = 261, kMainPot = 274, kChips = 216, kWith = 251, kCommission = 262;

std::string amountText(double amount) { return platform::numberToText(amount); }
}  // namespace

std::string winnerText(const app::Lists& texts, std::string_view escapedName) {
    if (escapedName.empty()) return texts.lang(kYouWin);
    return std::string(escapedName) + " " + texts.lang(kWins);
}

std::string foldWinLine(const app::Lists& texts, std::string_view winner, double amount) {
    return std::string(winner) + " " + amountText(amount) + " " + texts.lang(kChips);
}

// A winner "Ann" of 250 who is not the main winner gives "Ann 250 ", text 216, text 251, then ": "
// and the hand.
std::string showdownWinLine(const app::Lists& texts, std::string_view winner, bool mainWinner, double amount,
                            std::string_view hand) {
    std::string line(winner);
    line += " ";
    if (mainWinner) line += texts.lang(kMainPot) + ", ";
    return line + amountText(amount) + " " + texts.lang(kChips) + " " + texts.lang(kWith) + ": " + std::string(hand);
}

std::string commissionLine(const app::Lists& texts, double commission) {
    return texts.lang(kCommission) + " " + amountText(commission) + " " + texts.lang(kChips);
}

// Escaping comes first, so the translation works on escaped text and its result is not escaped
// again.
std::string shownHand(const app::Lists& texts, std::string_view english) {
    return protocol::translateHand(platform::escapeHtml(std::string(english)), texts.langs);
}

}  // namespace table
