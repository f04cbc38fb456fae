/*
 * Builds the conversation's HTML from the record list in a single backward pass, which also writes
 * to its inputs: the records' times and the caller's last id. Each message becomes an own or an
 * other block, depending on its sender, and the matching style classes end in "eu" or "el". The
 * link builder and the link reader share one format, a three-letter kind directly followed by the
 * id, and have to change together.
 */
#include "lobby/people/ConversationText.h"

#include <ctime>

#include "platform/display/HtmlText.h"

namespace lobby::people {

using platform::Value;

namespace {

constexpr const char* kStyles =
    ".eu { textAlign: right; color: #ffffff; marginLeft: 115; }"
    ".el { textAlign: left; color: #ffff00; marginRight: 115; }"
    ".infoeu { textAlign: right; color: #919191; backgroundColor: #ff0000; }"
    ".infoel { textAlign: left; color: #919191; }"
    ".info2eu { textAlign: right; color: #d1dE8E; }"
    ".info2el { textAlign: left; color: #d1dE8E; }";

std::string esc(std::string_view text) { return platform::escapeHtml(text); }
std::string span(const char* cls, const std::string& html) { return "<span class='" + std::string(cls) + "'>" + html + "</span>"; }
// `kind` must be exactly three letters, since readLink cuts the id off after the third.
std::string link(const char* kind, const std::string& id, const char* label) {
    return "<a href='event:" + std::string(kind) + esc(id) + "'>" + label + "</a>";
}

void showToday(Value& message, const ConversationView& view) {
    std::string t = message.text("t");
    // An empty `today` has to be excluded because find would match it at 0 and put the word in
    // front of every time. "YYYY-MM-DD 10:20" becomes the text for today followed by " 10:20".
    if (const auto at = t.find(view.today); !view.today.empty() && at != std::string::npos) {
        t.replace(at, view.today.size(), view.todayText);
        message.set("t", t);
    }
}

std::string ownLines(const Value& m, const ConversationView& view) {
    const std::string id = m.text("id");
    return "<br />" + span("infoeu", esc(view.ownName) + " [ " + esc(m.text("t")) + " ]") + "<br />" +
           span("eu", " " + esc(m.text("m"))) + span("info2eu", " [ " + link("del", id, "Sterge") + " ]");
}

std::string otherLines(const Value& m, const ConversationView& view) {
    const std::string id = m.text("id");
    std::string links = "[ " + link("del", id, "Sterge") + " ";
    // raportMesaj sets r to 1, so a message already reported is drawn without a second report
    // link.
    if (m["r"].toNumber() != 1) links += "| " + link("rap", id, "Raporteaza") + " ";
    links += "] ";
    return "<br />" + span("infoel", "[ " + esc(m.text("t")) + " ] " + esc(view.otherName)) + "<br />" +
           span("info2el", links) + span("el", " " + esc(m.text("m")));
}

}  // namespace

std::shared_ptr<const platform::StyleSheet> conversationStyles() {
    // Parsed on the first call and then shared by all conversations.
    static const auto sheet = std::make_shared<const platform::StyleSheet>(platform::StyleSheet::parse(kStyles));
    return sheet;
}

std::string localDate(double epochMs) {
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Ten characters and the terminating zero fit in 16 bytes.
    char out[16];
    std::strftime(out, sizeof out, "%Y-%m-%d", &local);
    return out;
}

std::string conversationHtml(Value& messages, const ConversationView& view, Value& lastMessageId) {
    auto& items = messages.mutableArray();
    std::string html;
    // The index is unsigned, so it is tested before being lowered: 3 items are visited as 2, 1, 0,
    // and an empty list skips the body and leaves lastMessageId alone. The id is overwritten on
    // each pass, so that of item 0 remains.
    for (std::size_t k = items.size(); k-- > 0;) {
        Value& m = items[k];
        showToday(m, view);
        lastMessageId = m["id"];
        html += "<br />";
        html += m["f"].looseEquals(view.ownUid) ? ownLines(m, view) : otherLines(m, view);
    }
    return html;
}

std::optional<ConversationLink> readLink(std::string_view text) {
    // Taking the id with substr(3) would throw on a shorter text. "del42" gives Delete with id
    // "42"; a bare "del" gives an empty id.
    if (text.size() < 3) return std::nullopt;
    const std::string_view kind = text.substr(0, 3);
    const std::string id(text.substr(3));
    if (kind == "del") return ConversationLink{ConversationLink::Kind::Delete, id};
    if (kind == "rap") return ConversationLink{ConversationLink::Kind::Report, id};
    return std::nullopt;
}

}  // namespace lobby::people
