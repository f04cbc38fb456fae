/*
 * Turns the letter form of the game host back into text and returns it only if it passes the host
 * name check.
 */
#include "services/startup/GameHost.h"

namespace services {

std::string decodeHostLetters(std::string_view ndd, std::string_view table) {
    static constexpr std::string_view plain = "123456789.";
    std::string out(ndd);
    if (table.size() < plain.size()) return out;
    for (char& c : out) {
        // The search stops at the tenth letter so that `at` stays inside `plain`. With the table
        // "abcdefghij", "a0jb" becomes "10.2"; the 0 is copied as it is.
        auto at = table.substr(0, plain.size()).find(c);
        if (at != std::string_view::npos) c = plain[at];
    }
    return out;
}

bool isValidGameHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t label = 0;
    char prev = '.';
    for (char c : host) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '.') {
            if (label == 0 || prev == '-') return false;
            label = 0;
        } else if (alnum || c == '-') {
            if (c == '-' && label == 0) return false;
            if (++label > 63) return false;
        } else {
            return false;
        }
        prev = c;
    }
    // The loop checks a label's end only at a dot, so the last one is checked here: "a.b." and
    // "a.b-" both fail.
    return label != 0 && prev != '-';
}

std::optional<std::string> gameHostFromReply(std::string_view ndd, std::string_view table) {
    std::string host = decodeHostLetters(ndd, table);
    if (!isValidGameHost(host)) return std::nullopt;
    return host;
}

}  // namespace services
