// The blocked players as the profile page keeps them: the names of the scene's comma-separated
// `blocked_users`, one entry each, where an unblocked entry is emptied in place, never taken
// out, so that every other entry keeps its number (the number its link in the list carries).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobby::blocked {

// "a,b,c" gives three entries; the empty text gives none.
std::vector<std::string> splitBlocked(std::string_view blockedUsers);

// The entries not emptied, joined by "," in their order, and their number: what the unblock
// request sends as still blocked.
struct Remaining {
    std::string joined;
    int count = 0;
};
Remaining remaining(const std::vector<std::string>& entries);

// The list window's lines: for every entry not emptied, its name (escaped: names are written by
// players), then " [ ", the link "event:<number>" labelled `label` in yellow, and " ] <br />".
std::string listHtml(const std::vector<std::string>& entries, const std::string& label);

}  // namespace lobby::blocked
