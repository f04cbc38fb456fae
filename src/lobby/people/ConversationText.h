// The text of the private conversation: its style sheet (one class per kind of line), the
// HTML of the held messages (`showMessages`: the last held message on top, the first at the
// bottom, today's date shown as "today"), and the link taps it reports ("del<id>" to delete,
// "rap<id>" to report). The messages, times, names and ids come from the service and other
// players and go in escaped: the window's own "Sterge" and "Raporteaza" are the only links.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/display/StyleSheet.h"

namespace lobby::people {

// The classes `eu`, `el`, `infoeu`, `infoel`, `info2eu`, `info2el`.
std::shared_ptr<const platform::StyleSheet> conversationStyles();

// The local date of the clock's time as YYYY-MM-DD.
std::string localDate(double epochMs);

struct ConversationView {
    platform::Value ownUid;  // own `useru`; a message whose `f` equals it (loosely) is own
    std::string ownName;
    std::string otherName;
    std::string today;      // YYYY-MM-DD
    std::string todayText;  // text 301
};

// The HTML of `messages` (a list of `messageRecord`); each message's first occurrence of
// today's date in `t` is replaced in the record itself. `lastMessageId` becomes the id of the
// first message.
std::string conversationHtml(platform::Value& messages, const ConversationView& view, platform::Value& lastMessageId);

struct ConversationLink {
    enum class Kind { Delete, Report } kind;
    std::string id;
};
// The text after "event:" of a tapped link; null for any other text.
std::optional<ConversationLink> readLink(std::string_view eventText);

}  // namespace lobby::people
