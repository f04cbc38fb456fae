/*
 * Splits the comma-separated blocked names into entries and writes them out again, either as
 * joined text with a count or as HTML links. An entry's position is its identity, so both writers
 * skip emptied entries without closing the gap.
 */
#include "lobby/profile/BlockedPlayers.h"

#include "platform/display/HtmlText.h"

namespace lobby::blocked {

std::vector<std::string> splitBlocked(std::string_view blockedUsers) {
    std::vector<std::string> entries;
    if (blockedUsers.empty()) return entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = blockedUsers.find(',', start);
        // When no comma is left, npos as the length takes the rest, so "a," gives "a" and an empty
        // entry.
        entries.emplace_back(blockedUsers.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return entries;
        start = comma + 1;
    }
}

Remaining remaining(const std::vector<std::string>& entries) {
    Remaining r;
    for (const auto& name : entries) {
        if (name.empty()) continue;
        if (r.count > 0) r.joined += ",";
        r.joined += name;
        ++r.count;
    }
    return r;
}

std::string listHtml(const std::vector<std::string>& entries, const std::string& label) {
    std::string html;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty()) continue;
        // The link carries the position in the full vector: with the middle one of three names
        // emptied, the links are 0 and 2.
        html += platform::escapeHtml(entries[i]) + " [ <a href='event:" + std::to_string(i) + "'><font color='#ffee00'>" +
                label + "</font></a> ] <br />";
    }
    return html;
}

}  // namespace lobby::blocked
