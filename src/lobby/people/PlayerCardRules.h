// The rules of the player card: which of its buttons show for whom (the own card, a friend, a
// blocked or reported player, a card opened from a top list), the information text with the
// player's statistics from his `personRecord`, and the place where he was last seen, read
// from the record's `lastSeenAt` ("t03c<room>m<table>@<when>"). Everything taken from the
// record or another player goes into the card's HTML escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/SceneState.h"
#include "platform/Value.h"

namespace lobby::people {

inline constexpr int kSeatCard = 1;
inline constexpr int kListCard = 2;

struct CardFacts {
    int tip = kSeatCard;
    bool own = false;        // the player's own card
    bool isFriend = false;   // friend flag 1
    bool blocked = false;    // his name is among the blocked names
    bool reported = false;   // the record's `raportat`
    bool topList = false;    // `prieteniWindowTip` is "top"
};

struct CardButtons {
    bool friendShown = true;
    bool friendAdds = true;   // the label "add friend" and its overlay; else "remove friend"
    bool itemsShown = true;   // bomb and bow
    bool blockShown = true;
    bool reportShown = true;  // the seat card's report button
};

// The list card never offers the thrown items: it is opened away from any table, where a
// throw sends nothing.
CardButtons cardButtons(const CardFacts& facts);

// The first lines of the card's text: text 25, the name, and the statistics of the record
// (each value through formatNumar).
std::string cardText(int tip, const std::string& name, const platform::Value& record, bool tournament,
                     const app::Lists& lists);

struct LastSeen {
    std::string room, table, when;
};
// Null for a text without "t03". The marks are found as the first "c", "m" and "@" of the
// whole text; a mark that is missing or out of order leaves its part empty.
std::optional<LastSeen> parseLastSeen(std::string_view text);

struct LastSeenLine {
    std::string html;        // appended to the card's text
    bool atTable = false;    // the go-to-table button shows
    double room = 0, table = 0;
};
// A room below 100 with a table above 0: the table line; with no table: the room line; any other
// room (a tournament's, or no number): the tournament line.
LastSeenLine lastSeenLine(const LastSeen& seen, bool romanian);

}  // namespace lobby::people
