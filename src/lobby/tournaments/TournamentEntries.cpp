/*
 * Turns the numbered fields of a tournaments reply into one object per list row. The reply
 * announces how many entries it holds, and the fields of entry i carry i at the end of their
 * names. Results text is escaped here, with only its line breaks kept as markup, because
 * locuriText later puts it into HTML unchanged.
 */
#include "lobby/tournaments/TournamentEntries.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/display/HtmlText.h"

namespace lobby::tournaments {

namespace {

constexpr Bilingual kPlayers{"Players", "Jucatori"};

// The number of entries the reply announces, within 0 and kMostEntries.
int announced(const platform::FormData& reply) {
    const double n = platform::Value(reply.get("turnNr")).toNumber();
    if (!std::isfinite(n) || n < 1) return 0;
    // Capped while still a double, since casting a number too large for int is undefined.
    return static_cast<int>(std::min<double>(std::floor(n), kMostEntries));
}

// The length of the line break that starts `html`, or 0.
std::size_t lineBreakAt(std::string_view html) {
    for (std::string_view tag : {"<br>", "<br/>", "<br />"}) {
        if (html.size() < tag.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < tag.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(html[i])) == tag[i];
        if (same) return tag.size();
    }
    return 0;
}

}  // namespace

std::string safeResultsHtml(std::string_view html) {
    std::string out;
    // plainFrom marks where the text not yet written begins. For "A<BR>B" the break at 1 writes
    // "A" and "<br />", moves plainFrom to 5, and the "B" is written after the loop.
    std::size_t plainFrom = 0, i = 0;
    while (i < html.size()) {
        const std::size_t br = html[i] == '<' ? lineBreakAt(html.substr(i)) : 0;
        if (br == 0) {
            ++i;
            continue;
        }
        out += platform::escapeHtml(html.substr(plainFrom, i - plainFrom));
        out += "<br />";
        i += br;
        plainFrom = i;
    }
    out += platform::escapeHtml(html.substr(plainFrom));
    return out;
}

platform::ValueArray tournamentEntries(const platform::FormData& reply, Language language) {
    platform::ValueArray entries;
    const int count = announced(reply);
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // For entry 0 the name "turnName" reads the field "turnName0".
        auto key = [&](const char* name) { return reply.get(name + n); };
        const std::string ok = key("turnOK");
        // The results are taken only when turnOK is zero, the same test locuriText makes on ok;
        // otherwise winners stays empty.
        const std::string winners = platform::Value(ok).toNumber() == 0 ? safeResultsHtml(key("turnWinners")) : "";
        // Rows keep the reply's order and none is skipped. The player count goes in twice, as a
        // text such as "12 Players" in j and bare in j2.
        entries.push_back(platform::Value::object({
            {"roomId", key("turnId")},
            {"desc", key("turnDesc")},
            {"diff", key("diff")},
            {"buyin", key("buyin")},
            {"premii", key("premii")},
            {"reg", key("reg")},
            {"oktoreg", key("oktoreg")},
            {"name", key("turnName")},
            {"start", key("turnCand") + " " + key("turnOra")},
            {"ora1", key("turnOra")},
            {"j", key("turnJ") + " " + std::string(kPlayers.in(language))},
            {"j2", key("turnJ")},
            {"ok", ok},
            {"winners", winners},
        }));
    }
    return entries;
}

}  // namespace lobby::tournaments
