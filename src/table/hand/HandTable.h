// What the steps of a hand work on: the scene's table and betting values, the table's windows
// (the table screen, the hand view, the starting overlay) and the table's calls, with the small
// operations several steps share: the seat panel of a table id, the time bars and action
// labels, the own cards dimmed by a fold, the table screen's ready and add-chips buttons, the
// action buttons, the board, the main pot, making and removing the hand view.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/SceneState.h"
#include "app/windows/WindowKit.h"
#include "table/connection/TimerSlot.h"
#include "table/protocol/CardRecord.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableWindows.h"
#include "table/view/ActionButtons.h"

namespace table {

class TableConnection;

// Runs `step` on each coming frame until it returns true; arming the slot again replaces it.
void eachFrameUntil(TimerSlot& slot, std::function<bool()> step);

class HandTable {
public:
    HandTable(app::WindowKit& kit, TableScreen& screen, TableWindows& windows, TableConnection& connection);

    app::WindowKit& kit;
    app::SceneState& state;
    view::BettingState& betting;
    TableScreen& screen;
    TableWindows& windows;
    TableConnection& connection;

    bool tournament() const { return state.flags.thisisTournament; }
    const std::string& lang(int index) const { return kit.lang(index); }
    // The table screen and the hand view while they are on the scene (visible or not), else null.
    TableWindow* table() const;
    view::HandView* hand() const;
    // The index (0 to 7) of the other seats' panel with this table id, or -1.
    int panelOf(double id) const;

    void stopOwnTimeBar();
    // Of the eight other panels.
    void stopTimeBars();
    void stopActionLabels();
    void playTurnSound();

    // A fold or a removal from the hand: the own cards darkened by the fold tint and lifted, the
    // own bet chips hidden.
    void dimOwnCards();
    // The table screen's add-chips and ready buttons.
    void setTableButtons(bool addChips, bool ready);
    // Between hands: the add-chips button while the own chips are below the table's maximum
    // (at the maximum it is hidden, or keeps its state when `hideAtMaximum` is false), and the
    // ready button; neither in a tournament.
    void showTableButtons(bool hideAtMaximum);

    void hideActionButtons();
    void showActionButtons(view::ButtonCodes codes);
    // The board so far: a slot shown for the first time drops in.
    void drawBoard(const std::vector<protocol::CardRecord>& flop);
    // The main pot shown with its short amount.
    void showMainPot();

    // `postJoc`: a new hand view in place of the old one (the ready and add-chips buttons go while
    // the player is in the hand, the main menu and the social-login web view close).
    void postJoc();
    // `removeJoc`: the hand view goes (its payouts stopped), the table screen shows, and between
    // hands the buttons of a cash table come back.
    void removeJoc();
    void closeStartingWin();
};

}  // namespace table
