// The table's windows: the fields and rules of the table screen `tableWin`, the hand view
// `joc`, the start countdown `startingWin`, the table chat `chat`, the buy-in `chipsWin` and
// the table tip `tipWin`, and the back row that asks before leaving a table. What the windows
// do is TableWindows'. (Joining a table is the table connection's, reached through
// table::TableSession.)
#pragma once

#include <memory>
#include <string>

#include "app/notices/Notice2Window.h"
#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "table/screen/ChatWindow.h"
#include "table/screen/ChipsWindow.h"
#include "table/screen/StartingWindow.h"
#include "table/screen/TableWindow.h"
#include "table/screen/TipWindow.h"
#include "table/view/HandView.h"

namespace table {

class TableConnection;

class TableScreen final {
public:
    static constexpr app::WindowRules kTableRules{.field = "tableWin", .closeOrder = 14, .role = app::WindowRole::TableScreen};
    static constexpr app::WindowRules kHandViewRules{.field = "joc", .closeOrder = 1, .role = app::WindowRole::HandView};
    static constexpr app::WindowRules kChatRules{.field = "chat", .closeOrder = 6, .closeBy = app::CloseBy::OwnCloseKeepsField};
    static constexpr app::WindowRules kBuyInRules{.field = "chipsWin", .closeOrder = 7};
    static constexpr app::WindowRules kStartRules{.field = "startingWin", .closeOrder = 8,
                                                  .closeBy = app::CloseBy::OwnCloseKeepsField,
                                                  .role = app::WindowRole::StartCountdown};
    static constexpr app::WindowRules kTipRules{.field = "tipWin", .closeOrder = 11};

    TableScreen(app::WindowKit& kit, TableConnection& connection);

    app::WindowSlot<TableWindow> tableWin;
    app::WindowSlot<view::HandView> joc;
    app::WindowSlot<ChatWindow> chat;
    app::WindowSlot<ChipsWindow> chipsWin;
    app::WindowSlot<StartingWindow> startingWin;
    app::WindowSlot<TipWindow> tipWin;

private:
    // The leave confirmation, made anew inside the table screen: the hand view and the start
    // countdown are hidden while it asks.
    void openLeaveConfirmation();

    app::WindowKit& kit_;
    // The table's calls (the ready toggle, the buy-in) go through it.
    [[maybe_unused]] TableConnection& connection_;
    std::weak_ptr<app::Notice2Window> confirmation_;
    // Back row 8: at a table, ask before leaving it.
    app::BackRowEntry askToLeave_;
};

}  // namespace table
