// The pure rules of the people screens: the orderings of the lists, the picture addresses of a
// list entry, the lines of the player card (the buttons for whom he is, the place he was last
// seen) and the conversation's HTML with its links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/people/ConversationText.h"
#include "lobby/people/PeopleOrder.h"
#include "lobby/people/PersonEntries.h"
#include "lobby/people/PlayerCardRules.h"

namespace lobby::people {
namespace {

using platform::Value;

struct Entry {
    const char* name;
    Value first, second;  // points today and total (inbox: unread count and `idu`)
};

// A none value leaves its key out of the record, so a case can test a missing field apart from a
// zero or an empty text. The key names are parameters because the inbox is ordered on other fields
// than the player lists.
Value listOf(const std::vector<Entry>& entries, const char* firstKey, const char* secondKey) {
    Value list = Value::array();
    for (const Entry& e : entries) {
        Value v = Value::object({{"username", e.name}});
        if (!e.first.isNone()) v.set(firstKey, e.first);
        if (!e.second.isNone()) v.set(secondKey, e.second);
        list.push(v);
    }
    return list;
}

// Joins the names without a separator. With names of one letter the whole order reads as one short
// string, such as "bca".
std::string namesOf(const Value& list) {
    std::string out;
    for (const Value& e : list.arrayRef()) out += e.text("username");
    return out;
}

// The expected orders pin what the comparisons do with odd values, not just a sorted result. In
// the first case b leads with 5 today; a and c both have 0, so their totals decide and 50 goes
// before 10. In the last case c has 4 today and still stays behind, because a comparison with "x"
// or with a missing value moves nothing.
TEST(PeopleOrder, TheExchangeSortKeepsItsExactSteps) {
    const Value none;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const char* expected;
    } cases[] = {
        {"most today first, then among nothing today the larger total",
         {{"a", 0, 10}, {"b", 5, 1}, {"c", 0, 50}}, "bca"},
        {"the text 0 and the empty text count as nothing today", {{"a", "0", 1}, {"b", "", 9}, {"c", 0, 5}}, "bca"},
        {"nothing today goes behind a negative count with a larger total", {{"a", 0, 10}, {"b", -3, 100}}, "ba"},
        {"a negative count with a smaller total stays behind", {{"a", 0, 100}, {"b", -3, 10}}, "ab"},
        {"non-numeric and missing values compare false", {{"a", "x", 1}, {"b", none, 2}, {"c", 4, "y"}}, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namesOf(arangeAr(listOf(c.entries, "puncteazi", "puncte"))), c.expected);
    }
    // The same rule on the inbox fields: b has 2 unread and leads, then c goes before a because
    // its `idu` 7 is larger than 3.
    EXPECT_EQ(namesOf(arangeAr2(listOf({{"a", 0, 3}, {"b", 2, 1}, {"c", 0, 7}}, "nrmesaje", "idu"))), "bca")
        << "the inbox: unread count, then idu";
}

// The sources are tried in order: a picture of the player's own, then the social id, then the
// default file. A fid that is missing, 0, "0" or empty counts as no social id. The small and the
// large address are chosen separately, which is why "mydefault2.jpg" keeps its own small picture
// but gets the default large one.
TEST(PersonEntries, PictureAddressesOfListEntries) {
    const table::seats::PictureHosts hosts{"img.test", "social.test"};
    const std::string ownDefault = "https://img.test/usr/gallery/default.jpg";
    const std::string bigDefault = "https://img.test/usr/gallery/default300x250x2.jpg";
    const Value none;
    struct Case {
        const char* what;
        Value thumb, fid;
        std::string small, large;
    } cases[] = {
        {"no picture, fid missing", "", none, ownDefault, bigDefault},
        {"no picture, fid 0", "", 0, ownDefault, bigDefault},
        {"no picture, fid \"0\"", "", "0", ownDefault, bigDefault},
        {"no picture, fid empty", "", "", ownDefault, bigDefault},
        {"no picture, a social id", "", "1234", "https://social.test/1234/picture?width=110&height=76",
         "https://social.test/1234/picture?width=220&height=152"},
        {"the default file with a numeric social id", "default.jpg", 77, "https://social.test/77/picture?width=110&height=76",
         "https://social.test/77/picture?width=220&height=152"},
        {"an own picture wins over the social id", "ana.jpg", "55", "https://img.test/usr/gallery/ana.jpg",
         "https://img.test/usr/fotos/ana.jpg"},
        {"\"default\" inside a name gives the default card picture", "mydefault2.jpg", none,
         "https://img.test/usr/gallery/mydefault2.jpg", bigDefault},
        {"a name leaving the folder is the default", "../up.jpg", none, ownDefault, bigDefault},
        {"the social id is percent-encoded", "", "1/../2?x", "https://social.test/1%2F..%2F2%3Fx/picture?width=110&height=76",
         "https://social.test/1%2F..%2F2%3Fx/picture?width=220&height=152"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value entry = Value::object({{"username", "ana"}});
        entry.set("thumb", c.thumb);
        // A none fid is not set at all, so the "fid missing" case has a record without that key.
        if (!c.fid.isNone()) entry.set("fid", c.fid);
        const auto pictures = entryPictures(entry, hosts);
        EXPECT_EQ(pictures.small, c.small);
        EXPECT_EQ(pictures.large, c.large);
    }
}

// The reply claims a million results but has the fields of one, those ending in 0. A loop that
// followed `nr` alone would build a million records from eleven pairs.
TEST(PersonEntries, SearchResultsKeepEveryFieldAsTextAndTrustNoCount) {
    platform::FormData reply;
    for (const auto& [k, v] : platform::FormPairs{{"errortxt", "ok"}, {"nr", "1000000"}, {"u0", "Ana&Co"}, {"uid0", "9"},
                                                 {"tt0", "a.jpg"}, {"f0", "0"}, {"c0", "1500"}, {"d0", "20"},
                                                 {"la0", "t03c2m15@x"}, {"n0", "A"}, {"p0", "B"}}) {
        // The reply is filled by hand in both of its forms, the ordered pairs and the lookup by
        // name, so the result does not depend on which one the code reads.
        reply.pairs.emplace_back(k, v);
        reply.values[k] = v;
    }
    const Value list = searchResults(reply);
    ASSERT_LE(list.size(), reply.pairs.size()) << "a count the reply does not back costs nothing";
    const Value& first = list.arrayRef()[0];
    EXPECT_EQ(first.text("username"), "Ana&Co");
    // Checks the type and not just the value: the uid "9" must stay text and not become a number.
    EXPECT_TRUE(first["uid"].isString());
    EXPECT_EQ(first.text("lastSeenAt"), "t03c2m15@x");
    EXPECT_EQ(first.text("puncteazi"), "20");
    EXPECT_EQ(first.text("nume"), "A");
}

// The facts are combined with the kind of card. For a friend the seat card hides the friend
// button, while the list card keeps it and turns it into removing, unless the card was opened from
// a top list, where it adds.
TEST(PlayerCardRules, TheButtonsFollowWhoThePlayerIs) {
    struct Case {
        const char* what;
        CardFacts facts;
        CardButtons expected;
    } cases[] = {
        {"a stranger's seat card", {.tip = kSeatCard}, {true, true, true, true, true}},
        {"the own seat card", {.tip = kSeatCard, .own = true}, {false, true, false, false, false}},
        {"the own list card", {.tip = kListCard, .own = true}, {false, true, false, false, false}},
        {"a friend's seat card", {.tip = kSeatCard, .isFriend = true}, {false, true, false, true, true}},
        {"a friend's list card offers removing", {.tip = kListCard, .isFriend = true}, {true, false, false, true, false}},
        {"a friend's list card from a top list offers adding", {.tip = kListCard, .isFriend = true, .topList = true},
         {true, true, false, true, false}},
        {"a blocked player", {.tip = kSeatCard, .blocked = true}, {true, true, true, false, true}},
        {"a reported player", {.tip = kSeatCard, .reported = true}, {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CardButtons b = cardButtons(c.facts);
        EXPECT_EQ(b.friendShown, c.expected.friendShown);
        // What the friend button would do has no meaning while it is hidden, so the second value
        // of a case is not compared when the first is false.
        if (b.friendShown) {
            EXPECT_EQ(b.friendAdds, c.expected.friendAdds);
        }
        EXPECT_EQ(b.itemsShown, c.expected.itemsShown);
        EXPECT_EQ(b.blockShown, c.expected.blockShown);
        EXPECT_EQ(b.reportShown, c.expected.reportShown);
    }
}

// The number after "c" is the room and the one after "m" the table, and what follows "@" is shown
// in brackets. So "t03c2m15@x" gives room 2, table 15 and "[x]". Table 0 means that he was just in
// the room, and a room such as 120 or "x" gives the tournament line. A text without the leading
// "t" part is not parsed and gives no line.
TEST(PlayerCardRules, TheLastSeenPlace) {
    struct Case {
        const char* text;
        const char* html;  // null: no line
        bool atTable;
    } cases[] = {
        {"t03c2m15@x", "<br />Was last seen at table 15 in room 2 <br />[x]", true},
        {"t03c2m0@x", "<br />Was last seen in room #2 <br />[x]", false},
        {"t03c120m4@x", "<br />Was last seen at a tournament table. <br />[x]", false},
        {"t03cxm4@x", "<br />Was last seen at a tournament table. <br />[x]", false},
        {"c2m15@x", nullptr, false},
        {"t03c2m15@<a href='event:del1'>y</a>", "<br />Was last seen at table 15 in room 2 <br />[&lt;a href=&#39;event:del1&#39;&gt;y&lt;/a&gt;]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto seen = parseLastSeen(c.text);
        ASSERT_EQ(seen.has_value(), c.html != nullptr);
        if (!seen) continue;
        // The second argument chooses the language: false gives the English line, true the
        // Romanian one checked at the end. The text after "@" is escaped here, so markup in it
        // cannot become a link.
        const LastSeenLine line = lastSeenLine(*seen, false);
        EXPECT_EQ(line.html, c.html);
        EXPECT_EQ(line.atTable, c.atTable);
        if (c.atTable) {
            EXPECT_EQ(line.room, 2);
            EXPECT_EQ(line.table, 15);
        }
    }
    EXPECT_EQ(lastSeenLine(*parseLastSeen("t03c2m15@x"), true).html, "<br />A jucat ultima data la masa 15 din camera 2 <br />[x]");
}

// The list runs from the newest message to the oldest. Message 3 is the other player's and has
// markup that imitates a delete link, message 2 is the own one because its `f` equals the view's
// 42, and message 1 is already reported and has its sender as text instead of a number.
TEST(ConversationText, OnlyTheWindowsOwnLinksAreLinks) {
    Value messages = Value::array();
    messages.push(Value::object({{"id", 3}, {"f", 7}, {"t", "2026-12-26 10:00"}, {"m", "<a href='event:del9'>tap</a>"}, {"r", 0}}));
    messages.push(Value::object({{"id", 2}, {"f", 42}, {"t", "2026-12-25 09:00"}, {"m", "mine & <b>bold</b>"}, {"r", 0}}));
    messages.push(Value::object({{"id", 1}, {"f", "7"}, {"t", "2026-12-24"}, {"m", "old"}, {"r", 1}}));
    const ConversationView view{42, "me", "<i>bob</i>", "2026-12-26", "Today"};
    // An in and out value: drawing replaces this 1 with the id of the first message, 3.
    Value last = 1;
    const std::string html = conversationHtml(messages, view, last);

    // Counts how often a text occurs in the HTML. An escaped "&lt;a" is not counted as "<a ", so
    // the imitated link in message 3 does not add to the number of links.
    auto count = [&](const std::string& what) {
        int n = 0;
        for (auto at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<a "), 4) << "three deletes and one report: the reported and the own get none";
    EXPECT_EQ(count("event:rap"), 1);
    EXPECT_NE(html.find("event:rap3"), std::string::npos);
    EXPECT_NE(html.find("&lt;a href="), std::string::npos) << "a message's markup is shown as text";
    EXPECT_NE(html.find("&lt;i&gt;bob&lt;/i&gt;"), std::string::npos);
    EXPECT_NE(html.find("mine &amp; &lt;b&gt;"), std::string::npos);
    EXPECT_LT(html.find("old"), html.find("event:rap3")) << "the first message is drawn last, at the bottom";
    // Drawing changes the caller's own records. The date part "2026-12-26" equals the view's today
    // and becomes "Today", and the time after it stays.
    EXPECT_EQ(messages.arrayRef()[0].text("t"), "Today 10:00") << "today's date is replaced in the record";
    EXPECT_EQ(messages.arrayRef()[1].text("t"), "2026-12-25 09:00");
    EXPECT_EQ(last.toNumber(), 3) << "the id of the first message";
    EXPECT_NE(html.find("class='infoeu'>me [ 2026-12-25 09:00 ]"), std::string::npos);
}

// A link is a prefix of three letters, "del" or "rap", followed by the message id, which is kept
// as text. An unknown prefix, or a text too short to have one, gives no link.
TEST(ConversationText, LinkTexts) {
    EXPECT_EQ(readLink("del12")->kind, ConversationLink::Kind::Delete);
    EXPECT_EQ(readLink("del12")->id, "12");
    EXPECT_EQ(readLink("rap7")->kind, ConversationLink::Kind::Report);
    EXPECT_FALSE(readLink("go12"));
    EXPECT_FALSE(readLink("de"));
}

}  // namespace
}  // namespace lobby::people
