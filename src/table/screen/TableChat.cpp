/*
 * Carries chat both ways between the chat window, the table connection and the seats. Outgoing
 * text passes the silence check, then the waiting time, then the cut to length, and goes out only
 * while connected. Incoming lines pass the block list, then play their emoticons, and only then
 * reach the kept lines, the bubbles and the open window. The kept lines live in the shared state,
 * so a newly opened chat window can draw them.
 */
#include "table/screen/TableChat.h"

#include <algorithm>

#include "app/FrameTweens.h"
#include "app/Scene.h"
#include "table/connection/TableConnection.h"
#include "table/protocol/TableCalls.h"
#include "table/seats/BlockedNames.h"

namespace table {

TableChat::TableChat(app::WindowKit& kit, app::WindowSlot<ChatWindow>& chat, TableConnection& connection,
                     PlayerCardPort& cards)
    : kit_(kit), chat_(chat), connection_(connection), cards_(cards) {}

void TableChat::chatf() {
    if (chat_.shown()) {
        chat_->kill();
        return;
    }
    auto w = kit_.open(chat_, ChatWindow::create(kit_, *this), false);
    // The window is filled before its slide starts, so it comes in with its lines already drawn.
    w->trb->setLabel(kit_.lang(47));
    w->initIt();
    w->addTXT();
    kit_.scene().tweens().newFrameTarget(w, 0, ChatWindow::kHomeX, ChatWindow::kHomeY, false,
                                         ChatWindow::kHomeX + ChatWindow::kSlideFrom, ChatWindow::kHomeY);
}

bool TableChat::isEmoticon(const std::string& text) const {
    const auto& codes = kit_.state().lists.emoticons;
    return std::find(codes.begin(), codes.end(), text) != codes.end();
}

void TableChat::sendTXT(const std::string& text, bool typed) {
    auto& s = kit_.state();
    if (s.flags.isSilent && !isEmoticon(text)) {
        // The refusal replaces what stands in the input, and nothing is sent.
        if (chat_.shown()) chat_->mesaj->setText(kit_.lang(300));
        return;
    }
    const double now = static_cast<double>(kit_.clock().nowMs());
    double& gap = s.switches.messageTimeDistance;
    // A try that comes too early lengthens the wait but leaves the last sent time alone, so
    // waiting is still measured from that time. A gap of 4900 grows to 5000, not 5100.
    if (now - gap < s.table.lastMessageSentTime) {
        gap = std::min(kLongestGapMs, gap + kGapStepMs);
        return;
    }
    const std::string message = protocol::firstCharacters(text, protocol::kChatSendCharacters);
    s.table.lastMessageSentTime = now;
    if (!connection_.connected()) return;
    connection_.sendTXT(message);
    // An emoticon leaves a half-typed message in the input; only typed text clears it.
    if (typed && chat_.shown()) chat_->mesaj->setText("");
}

void TableChat::reportChat() {
    const auto& id = kit_.state().identity;
    cards_.reportUser(id.useru, id.username);
}

std::vector<seats::SeatPanel*> TableChat::senderPanels(double uid, TableWindow& table) const {
    if (uid == kit_.state().table.betting.uid) return {table.u.get()};
    std::vector<seats::SeatPanel*> panels;
    // A sender without a panel gives an empty list: the line is still kept, but no seat shows it.
    for (int i = 0; i < TableWindow::kOtherSeats; ++i)
        if (table.panel(i)->uid == uid) panels.push_back(table.panel(i).get());
    return panels;
}

bool TableChat::playEmoticons(const std::string& text, const std::vector<seats::SeatPanel*>& senders) const {
    const auto& codes = kit_.state().lists.emoticons;
    bool whole = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // An empty code would be found in every text, so it is skipped. The code's place in the
        // list is the number the seat plays.
        if (codes[i].empty() || text.find(codes[i]) == std::string::npos) continue;
        for (auto* p : senders) p->addEmoticon(static_cast<int>(i));
        if (text == codes[i]) whole = true;
    }
    return whole;
}

void TableChat::lineArrived(const protocol::ChatLineRecord& line, TableWindow* table) {
    auto& s = kit_.state();
    if (seats::isBlocked(s.identity.blocked_users, line.username)) return;
    auto& lines = s.lists.chatTEXT.mutableArray();
    // Trimming comes before adding: with 31 lines kept, one goes and the new one makes 31 again.
    if (lines.size() > kKeptLines) lines.erase(lines.begin());
    if (!table) return;
    const auto senders = senderPanels(line.uid, *table);
    // A line that is exactly one emoticon ends here, played but not kept as text. Emoticons come
    // before the mute check, so they play on the seats while the chat is muted.
    if (playEmoticons(line.txt, senders)) return;
    if (chat_.shown() && chat_->muted) return;
    lines.push_back(platform::Value(line.username + ": " + line.txt));
    for (auto* p : senders) p->addTXT(line.txt);
    if (chat_.shown()) chat_->addTXT();
}

}  // namespace table
