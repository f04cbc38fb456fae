// Fuzzes what the people screens make of other players' data: any bytes the gateway sends,
// once decoded as a form, give at most one search result per field, a last-seen line without
// links, and a conversation whose only links are its own delete and report links, two at most
// per message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lobby/people/ConversationText.h"
#include "lobby/people/PersonEntries.h"
#include "lobby/people/PlayerCardRules.h"
#include "platform/display/HtmlText.h"
#include "platform/net/FormCodec.h"

namespace {

using platform::Value;

void checkLastSeen(const std::string& text) {
    const auto seen = lobby::people::parseLastSeen(text);
    if (!seen) return;
    for (bool romanian : {false, true})
        if (!platform::parseHtmlText(lobby::people::lastSeenLine(*seen, romanian).html).links.empty()) std::abort();
}

// Each pair of the form as one message: its name the body and time, its value the id.
void checkConversation(const platform::FormData& form) {
    Value messages = Value::array();
    for (const auto& [name, value] : form.pairs)
        messages.push(Value::object({{"id", value}, {"f", name.size() % 2 ? "42" : value}, {"t", name}, {"m", name + value},
                                     {"r", static_cast<double>(value.size() % 2)}}));
    const lobby::people::ConversationView view{42, "me", form.get("u0"), "2026-12-26", "Today"};
    Value last = 1;
    const auto shown = platform::parseHtmlText(lobby::people::conversationHtml(messages, view, last));
    if (shown.links.size() > 2 * form.pairs.size()) std::abort();
    for (const auto& link : shown.links) {
        if (!link.isEvent()) std::abort();
        const auto read = lobby::people::readLink(link.eventText());
        if (!read) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkLastSeen(std::string(bytes));
    auto decoded = platform::form::decode(bytes, 256);
    if (!decoded.ok()) return 0;
    const Value results = lobby::people::searchResults(*decoded.data);
    if (results.size() > decoded.data->pairs.size()) std::abort();
    for (const Value& entry : results.arrayRef()) checkLastSeen(entry.text("lastSeenAt"));
    checkConversation(*decoded.data);
    return 0;
}
