// The seats of the table screen kept in line with the table's shared object `users`, and its
// jackpot badge with `jackPotSO`. A sync schedules one pass over the seats (`syncFrameTable`;
// several syncs give one pass) that reads the own slot (own seat, chips, balance, ready state,
// the buy-in opened once when the seat has no chips) and maps every other player to one of the
// eight other panels, relative to the own seat and kept while he stays (`jucatori`,
// `jucatoriByNume`); 500 ms after the last pass `updatePlaces` fills those panels (name, chips,
// picture, stamp, ready mark, ids, card backs) and writes each player's public numbers into
// the player-info cache for the player card.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "platform/Value.h"
#include "table/protocol/SharedSlots.h"
#include "table/seats/SeatPictures.h"
#include "table/screen/TableWindow.h"
#include "table/view/HandView.h"
#include "table/connection/TimerSlot.h"

namespace table::seats {

class SeatSync {
public:
    static constexpr int kFillDelayMs = 500;

    struct Parts {
        app::WindowSlot<TableWindow>& tableWin;
        app::WindowSlot<view::HandView>& joc;
        double& credits2;                  // own chips at the table
        std::function<void()> addChipsWin;  // the buy-in window
    };

    SeatSync(app::WindowKit& kit, Parts parts);

    // `syncHandlerTable`: `users` as it now stands; its pass runs on the coming frame.
    void syncHandlerTable(const platform::Value& users);
    // `syncFrameTable`: one pass over the seats now (the hand start and the turns run it too).
    void syncFrameTable();
    // `updatePlaces`: the panel fill.
    void updatePlaces();
    // `syncHandlerJackPotSO`.
    void syncHandlerJackPotSO(const platform::Value& slots);

    // The jackpot as last synced (for its information popup).
    const protocol::JackpotState& jackpot() const { return jackpot_; }
    bool fillPending() const { return intervalUpdate_.armed(); }

private:
    void readOwnSlot(const protocol::SeatSlot& slot);
    void mapPlayer(const std::string& key, const protocol::SeatSlot& slot);
    void dropLeavers();
    void fillPanel(int panel, const protocol::SeatSlot& slot, const std::string& name);
    void emptyPanel(int panel);
    void moveCardBack(int panel, const protocol::SeatSlot& slot);
    const protocol::SeatSlot* slotByKey(const std::string& key) const;
    PictureHosts hosts() const;

    app::WindowKit& kit_;
    app::SceneState& s_;
    Parts parts_;
    platform::Value users_ = platform::Value::object();
    protocol::SeatSlots slots_;
    protocol::JackpotState jackpot_;
    TimerSlot frame_, intervalUpdate_;
};

}  // namespace table::seats
