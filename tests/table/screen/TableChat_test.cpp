// The table chat: the pace of sending and the silent mode, the cut of a long message, the chat
// lines of the server on the seats and in the window (emoticons, blocked senders, the 31 lines
// kept), lines shown as text, muting kept in the store, the report link and the close that
// sends what was typed.
#include "table/screen/TableChat.h"

#include <gtest/gtest.h>

#include "app/Scene.h"
#include "table/protocol/TableCalls.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

using table::protocol::ChatLineRecord;

struct TableChatTest : TableFixture {
    // The last sending time starts at 0, so the clock is moved 10 s on, past the longest gap of 5
    // s. Without it a test's first message could count as early and be dropped.
    void startChat() {
        startTable();
        mnc->up();
        syncSeats(Value::object({{"a", seat("me", 4, 100, kOwnUid, kOwnAccount)}, {"b", seat("ana", 0, 100, 11, 1)}}));
        advance(10000);
    }
    // The default id 11 is ana's table id from startChat; the player's own lines need kOwnUid.
    void line(const std::string& name, const std::string& text, double uid = 11) {
        windows->onCallback(ChatLineRecord{name, text, uid});
    }
    std::size_t sentLines() const { return mnc->calls("sendTXT").size(); }
    const platform::ValueArray& chatLines() { return scene().lists.chatTEXT.arrayRef(); }
    // The reference is to the window now open. After kill() a test calls this again for a new one.
    table::ChatWindow& openChat() {
        windows->chatf();
        return *screen->chat.get();
    }
};

TEST_F(TableChatTest, EarlyMessagesAreDroppedAndSlowThePlayerDownForGood) {
    startChat();
    auto& chat = windows->chat();
    chat.sendTXT("hi", false);
    EXPECT_EQ(sentLines(), 1u);
    advance(1000);
    chat.sendTXT("again", false);
    EXPECT_EQ(sentLines(), 1u);
    EXPECT_EQ(scene().switches.messageTimeDistance, 1700);
    // No time passes in the loop, so each try is early. With the one before it that makes
    // eighteen.
    for (int i = 0; i < 17; ++i) chat.sendTXT("again", false);
    EXPECT_EQ(scene().switches.messageTimeDistance, 5000) << "eighteen early tries reach the longest gap";
    // 1000 + 3999 puts this try 4999 ms after the message that went out, one short of the gap. One
    // more millisecond makes exactly 5000, which is enough.
    advance(3999);
    chat.sendTXT("later", false);
    EXPECT_EQ(sentLines(), 1u) << "5 s from the last message sent, not from the last try";
    advance(1);
    chat.sendTXT("later", false);
    ASSERT_EQ(sentLines(), 2u);
    EXPECT_EQ(scene().switches.messageTimeDistance, 5000) << "never lowered in the run";
    // The call carries the text, the sender's table id and his name.
    EXPECT_EQ(mnc->calls("sendTXT")[1], (platform::ValueArray{Value("later"), Value(kOwnUid), Value("me")}));
}

TEST_F(TableChatTest, ASilentAccountSendsEmoticonsOnly) {
    startChat();
    scene().flags.isSilent = true;
    auto& window = openChat();
    window.mesaj->setText("hello");
    window.sendInput();
    EXPECT_EQ(sentLines(), 0u);
    EXPECT_EQ(window.mesaj->text(), "L300");
    EXPECT_EQ(scene().table.lastMessageSentTime, 0) << "the gap is untouched";
    // The click follows the refused text with no wait. It goes out because the refusal did not set
    // the last sending time.
    window.b[0]->dispatchEvent(*std::make_unique<platform::Event>(platform::events::kClick, true));
    ASSERT_EQ(sentLines(), 1u);
    EXPECT_EQ(mnc->calls("sendTXT")[0][0], Value(":)"));
}

TEST_F(TableChatTest, ATypedMessageGoesOutCutTo200CharactersAndLeavesTheInput) {
    startChat();
    auto& window = openChat();
    std::string longText;
    // The text has 250 characters in 375 bytes. A cut at 200 bytes would leave 133 characters, so
    // the length check below tells counting characters from counting bytes.
    for (int i = 0; i < 250; ++i) longText += i % 2 ? "a" : "\xC3\xA9";  // two-byte characters among them
    window.mesaj->setText(longText);
    window.sendInput();
    ASSERT_EQ(sentLines(), 1u);
    EXPECT_EQ(table::protocol::firstCharacters(longText, 200), mnc->calls("sendTXT")[0][0].toText());
    EXPECT_EQ(platform::utf8Length(mnc->calls("sendTXT")[0][0].toText()), 200u);
    EXPECT_EQ(window.mesaj->text(), "");

    // Two seconds take the next try past the gap, so the blank is refused for what it is. The
    // "bye" sent at the same moment goes out.
    advance(2000);
    window.mesaj->setText(" ");
    window.sendInput();
    EXPECT_EQ(sentLines(), 1u) << "a single blank is not sent";
    window.mesaj->setText("bye");
    window.kill();
    EXPECT_EQ(sentLines(), 2u) << "closing sends what was typed";
}

TEST_F(TableChatTest, LinesShowOnTheSendersSeatEmoticonsAlonePlayOnly) {
    startChat();
    const auto& ana = tableWin().panel(4);
    // The emoticon plays on ana's panel, while the chat list stays empty.
    line("ana", ":)");
    EXPECT_TRUE(chatLines().empty()) << "an emoticon alone adds no line";
    ASSERT_TRUE(ana->emo);
    EXPECT_EQ(ana->emo->frame(), 1);
    line("ana", ":) hi");
    ASSERT_EQ(chatLines().size(), 1u);
    EXPECT_EQ(chatLines()[0], Value("ana: :) hi"));
    EXPECT_EQ(ana->chat->txt->text(), ":) hi");
    // This text contains ":(" from its second character on, so both emoticons match and the later
    // one stays on the seat.
    line("ana", ">:(");
    EXPECT_EQ(ana->emo->frame(), 12) << "\":(\" plays first, \">:(\" ends it";
    line("me", "mine", kOwnUid);
    EXPECT_EQ(tableWin().u->chat->txt->text(), "mine");

    // Blocked players are kept as one list of names with commas between them.
    scene().identity.blocked_users = "x,ana";
    line("ana", "blocked now");
    // The two lines are ":) hi" and "mine"; neither ">:(" nor the blocked line added one.
    EXPECT_EQ(chatLines().size(), 2u);
}

TEST_F(TableChatTest, TheChatKeepsThirtyOneLinesAndNoneWithoutATableScreen) {
    startChat();
    for (int i = 1; i <= 32; ++i) line("ana", "line " + std::to_string(i));
    ASSERT_EQ(chatLines().size(), 31u);
    EXPECT_EQ(chatLines()[0], Value("ana: line 2"));
    windows->removeTableWindows();
    line("ana", "line 33");
    // Room is made before the check for a table screen: 31 becomes 30, and the new line is then
    // dropped.
    EXPECT_EQ(chatLines().size(), 30u) << "the oldest still goes, nothing is added";
}

TEST_F(TableChatTest, TheWindowShowsLinesAsTextAndMutingIsKept) {
    startChat();
    auto& window = openChat();
    // Name and text both carry markup. If the text's anchor were taken as a link, the count would
    // be three.
    line("<b>ana</b>", "<a href='event:report'>x</a>");
    EXPECT_EQ(window.txt->content().links.size(), 2u) << "only the window's own links";
    EXPECT_NE(window.txt->text().find("<b>ana</b>: <a href='event:report'>x</a>"), std::string::npos);

    window.onLink("mute");
    EXPECT_TRUE(scene().flags.chatMuted);
    // The setting is read back from what was flushed to the store, not from the flag in memory.
    EXPECT_EQ(store.flushed("tolvarinec2")["chatMuted"], Value(true));
    EXPECT_EQ(window.txt->text(), "[ L307 ]L308.");
    line("ana", "while muted");
    // The one line is the one from before muting, which unmuting brings back into view below.
    EXPECT_EQ(chatLines().size(), 1u) << "a line that came while muted is never kept";
    window.onLink("unmute");
    EXPECT_EQ(store.flushed("tolvarinec2")["chatMuted"], Value(false));
    EXPECT_NE(window.txt->text().find("<b>ana</b>"), std::string::npos);

    window.onLink("report");
    ASSERT_EQ(cards.reports.size(), 1u);
    // The report names the player by account id, not by table id.
    EXPECT_EQ(cards.reports[0], (std::pair<Value, std::string>{Value(kOwnAccount), "me"}));
    EXPECT_NE(window.txt->text().find("[ L306 ]"), std::string::npos);
    EXPECT_EQ(window.txt->text().find("L42"), std::string::npos) << "the report link hides until the next redraw";
    // Redrawing the text is what brings the report link back.
    window.addTXT();
    EXPECT_NE(window.txt->text().find("L42"), std::string::npos);

    window.onLink("mute");
    window.kill();
    frames(40);
    // The new window takes its muted state from the setting the closed one left behind.
    auto& again = openChat();
    EXPECT_TRUE(again.muted) << "a muted chat opens muted";
}

}  // namespace
}  // namespace tabletest
