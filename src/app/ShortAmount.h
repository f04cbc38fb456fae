// Short amounts of bet chips, pots, the jackpot badge and the prize notice: below 1000 "$"
// and the number; from 1000 "$", the thousands with one decimal cut (not rounded) and "k".
// So 999 -> "$999", 1000 -> "$1k", 1500 -> "$1.5k", 12345 -> "$12.3k", 1999 -> "$1.9k".
#pragma once

#include <string>

namespace app {

std::string shortAmount(double amount);

}  // namespace app
