/*
 * Decides which buttons a player card shows and builds the card's HTML text, working on plain
 * values without touching a window. cardText writes the name and then one of two statistics
 * layouts, picked by the card type. parseLastSeen cuts the last-seen text into parts, and
 * lastSeenLine turns those parts into a sentence plus the numbers needed to go to the table. The
 * functions keep no state between calls.
 */
#include "lobby/people/PlayerCardRules.h"

#include "platform/display/HtmlText.h"
#include "services/FormatNumar.h"

namespace lobby::people {

using platform::Value;

namespace {

std::string esc(std::string_view text) { return platform::escapeHtml(text); }
// The escape comes last, on formatNumar's result, so markup characters in a record value show as
// text.
std::string number(const Value& v) { return esc(services::formatNumar(v.toText())); }
bool present(const Value& record, const char* key) { return !record[key].isNone(); }
// "<label>: <b>value</b>"
std::string stat(const app::Lists& lists, int label, const Value& v) {
    return lists.lang(label) + ": <b>" + number(v) + "</b>";
}

std::string seatStatistics(const Value& r, bool tournament, const app::Lists& lists) {
    if (tournament) return present(r, "lamasa") ? "Tournament points: <b>" + number(r["lamasa"]) + "</b>" : "";
    std::string out;
    // The values come in pairs here: a record with only one of the two keys gets neither line.
    if (present(r, "total") && present(r, "lamasa"))
        out += stat(lists, 179, r["total"]) + "<br />" + stat(lists, 178, r["lamasa"]);
    if (present(r, "nrjocuri") && present(r, "biggestwin"))
        out += "<br />" + stat(lists, 291, r["nrjocuri"]) + "<br />" + stat(lists, 292, r["biggestwin"]);
    return out;
}

// One line each, so that the labels do not run into the values before them.
std::string listStatistics(const Value& r, const app::Lists& lists) {
    std::string out;
    // Each key stands alone here, unlike on the seat card. The same "lamasa" takes label 301
    // instead of 178, and "nj" and "bw" share labels 291 and 292 with the seat card's longer keys.
    const std::pair<const char*, int> lines[] = {{"total", 179}, {"lamasa", 301}, {"nj", 291}, {"bw", 292}};
    for (const auto& [key, label] : lines) {
        if (!present(r, key)) continue;
        if (!out.empty()) out += "<br />";
        out += stat(lists, label, r[key]);
    }
    return out;
}

// The text between the end of the first `from` mark and the first `to` mark.
std::string between(std::string_view s, std::size_t from, std::size_t to) {
    // In "t03c12m5@x" the marks c and m are at 3 and 6, so the room is substr(4, 2), "12". The
    // test to <= from also keeps the unsigned length from wrapping around.
    if (from == std::string_view::npos || to == std::string_view::npos || to <= from) return "";
    return std::string(s.substr(from + 1, to - from - 1));
}

}  // namespace

CardButtons cardButtons(const CardFacts& f) {
    const bool seat = f.tip == kSeatCard;
    CardButtons b;
    // A seat card hides the button for a friend; a list card keeps it, since friendAdds can turn
    // it into "remove friend" there.
    b.friendShown = !f.own && !(seat && f.isFriend);
    b.itemsShown = seat && b.friendShown;
    b.blockShown = !f.own && !f.blocked;
    b.reportShown = seat && !f.own && !f.reported;
    b.friendAdds = !(f.tip == kListCard && f.isFriend && !f.topList);
    return b;
}

std::string cardText(int tip, const std::string& name, const Value& record, bool tournament, const app::Lists& lists) {
    const std::string head = lists.lang(25) + ": " + esc(name) + "<br /><br />";
    return head + (tip == kSeatCard ? seatStatistics(record, tournament, lists) : listStatistics(record, lists));
}

std::optional<LastSeen> parseLastSeen(std::string_view s) {
    if (s.find("t03") == std::string_view::npos) return std::nullopt;
    const std::size_t c = s.find('c'), m = s.find('m'), at = s.find('@');
    LastSeen seen;
    seen.room = between(s, c, m);
    seen.table = between(s, m, at);
    if (at != std::string_view::npos) seen.when = std::string(s.substr(at + 1));
    return seen;
}

LastSeenLine lastSeenLine(const LastSeen& seen, bool ro) {
    const double room = platform::textToNumber(seen.room);
    const double table = platform::textToNumber(seen.table);
    const std::string when = " <br />[" + esc(seen.when) + "]";
    LastSeenLine line;
    // Written as a negation so that a NaN room lands here too: NaN compares false with everything,
    // and room >= 100 would let it through to the table test.
    if (!(room < 100)) {
        line.html = std::string(ro ? "<br />A jucat ultima data la turneu" : "<br />Was last seen at a tournament table.") + when;
    } else if (table > 0) {
        line.html = ro ? "<br />A jucat ultima data la masa " + esc(seen.table) + " din camera " + esc(seen.room) + when
                       : "<br />Was last seen at table " + esc(seen.table) + " in room " + esc(seen.room) + when;
        // Only this branch fills the numbers: room "12" and table "5" give 12 and 5, while the
        // other two leave atTable false and both at 0.
        line.atTable = true;
        line.room = room;
        line.table = table;
    } else {
        line.html = std::string(ro ? "<br />A intrat ultima data in camera #" : "<br />Was last seen in room #") +
                    esc(seen.room) + when;
    }
    return line;
}

}  // namespace lobby::people
