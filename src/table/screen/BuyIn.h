// The buy-in at a cash table: `addChipsWin` opens the buy-in window (replacing an open one)
// with the bounds of the table and the seat; its continue button sends "addChips" and, while
// the seat has no chips, waits under the loading overlay for the answer; its close button with
// no chips on the seat leaves the table. The answer of the table server closes the window or
// shows why the amount was refused.
#pragma once

#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "table/protocol/TableRecords.h"
#include "table/screen/ChipsWindow.h"

namespace table {

class TableConnection;

class BuyIn final : public BuyInHost {
public:
    BuyIn(app::WindowKit& kit, app::WindowSlot<ChipsWindow>& chipsWin, TableConnection& connection, double& credits2);

    void addChipsWin();
    // The answer to "addChips": true when the chips were accepted (the table then makes a
    // player who is not ready ready).
    bool answer(const protocol::ChipsReplyRecord& reply);

    void continueBuyIn(const std::string& amount) override;
    void closeBuyIn() override;

private:
    void refused(int text);

    app::WindowKit& kit_;
    app::WindowSlot<ChipsWindow>& chipsWin_;
    TableConnection& connection_;
    double& credits2_;
};

}  // namespace table
