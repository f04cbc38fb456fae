// The lines the end of a hand writes into the table's log, from the texts of `langs`: who won
// how much (a hand won without showing, or at the showdown with the winning hand in the
// player's language), and the table's commission. Amounts are written as plain numbers; the
// winner's part is formatted text (a name already escaped).
#pragma once

#include <string>
#include <string_view>

#include "app/SceneState.h"

namespace table {

// The winner as the log names him: text 86 for the player himself, else the (escaped) name and
// text 261.
std::string winnerText(const app::Lists& texts, std::string_view escapedName = {});
// Won without a showdown: the winner, the amount and text 216.
std::string foldWinLine(const app::Lists& texts, std::string_view winner, double amount);
// Won at the showdown: the winner, for the main winner text 274 and a comma, the amount, text
// 216, text 251 and the hand.
std::string showdownWinLine(const app::Lists& texts, std::string_view winner, bool mainWinner, double amount,
                            std::string_view hand);
// Text 262, the commission and text 216.
std::string commissionLine(const app::Lists& texts, double commission);
// The server's English hand description, escaped and told in the player's language.
std::string shownHand(const app::Lists& texts, std::string_view english);

}  // namespace table
