// The one test of a blocked player at the table (chat lines, thrown items, seat pictures): the
// name is one of the comma-separated names the player blocked, compared whole, so a player
// whose name is only part of a blocked name is not taken for him.
#pragma once

#include <string_view>

namespace table::seats {

bool isBlocked(std::string_view blockedUsers, std::string_view name);

}  // namespace table::seats
