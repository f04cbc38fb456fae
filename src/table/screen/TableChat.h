// The table's chat: the chat button's toggle of the chat window, the scene's `sendTXT` (silent
// accounts send emoticons only; a player who sends too often is slowed down for the rest of
// the run, by 200 ms an early try up to 5 s between messages; a message goes out cut to 200
// characters), and the chat lines of the table server: kept in `chatTEXT` (31 at most), shown
// as bubbles and emoticons on the sender's seat and in the open chat window, a blocked
// sender's dropped.
#pragma once

#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "table/protocol/TableRecords.h"
#include "table/screen/ChatWindow.h"
#include "table/screen/PlayerCardPort.h"
#include "table/screen/TableWindow.h"

namespace table {

class TableConnection;

class TableChat final : public ChatHost {
public:
    static constexpr double kGapStepMs = 200;
    static constexpr double kLongestGapMs = 5000;
    static constexpr std::size_t kKeptLines = 30;  // more than this and the oldest goes first

    TableChat(app::WindowKit& kit, app::WindowSlot<ChatWindow>& chat, TableConnection& connection, PlayerCardPort& cards);

    // `chatf`: closes the open chat window, else opens one sliding in from the right.
    void chatf();
    // A chat line of the table server; `table` is the shown table screen, or null.
    void lineArrived(const protocol::ChatLineRecord& line, TableWindow* table);

    void sendTXT(const std::string& text, bool typed) override;
    void reportChat() override;

private:
    bool isEmoticon(const std::string& text) const;
    // Plays each emoticon the text holds on the sender's seats; true when the text is one.
    bool playEmoticons(const std::string& text, const std::vector<seats::SeatPanel*>& senders) const;
    std::vector<seats::SeatPanel*> senderPanels(double uid, TableWindow& table) const;

    app::WindowKit& kit_;
    app::WindowSlot<ChatWindow>& chat_;
    TableConnection& connection_;
    PlayerCardPort& cards_;
};

}  // namespace table
