/*
 * Walks the list by shortening a view of it entry by entry, trims blanks around each and compares
 * exactly, case included.
 */
#include "table/seats/BlockedNames.h"

namespace table::seats {

bool isBlocked(std::string_view blockedUsers, std::string_view name) {
    // Otherwise an empty list, or a doubled comma, would match a missing name.
    if (name.empty()) return false;
    while (true) {
        std::size_t comma = blockedUsers.find(',');
        std::string_view entry = blockedUsers.substr(0, comma);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        if (entry == name) return true;
        if (comma == std::string_view::npos) return false;
        blockedUsers.remove_prefix(comma + 1);
    }
}

}  // namespace table::seats
