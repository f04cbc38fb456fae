// The end of a hand: the result (`showWinner`) stops the turn and sends the bets to the pot;
// half a second later the winners are marked (glow and label), the result lines are written to
// the table's log with the hands in the player's language, each winner's pot is queued to fly
// from the main pot to his seat one after the other, the winners' cards are shown, and the
// hand is counted on the device.
#pragma once

#include <cstddef>

#include "table/connection/TimerSlot.h"
#include "table/hand/HandTable.h"
#include "table/protocol/TableRecords.h"

namespace table {

class Showdown {
public:
    static constexpr int kResultDelayMs = 500;

    explicit Showdown(HandTable& table);

    void showWinner(const protocol::HandResultRecord& result);

private:
    void showWinnerFrame2();
    void showwinnerframe3();
    void ownWin(std::size_t position, double id);
    void otherWin(std::size_t position, double id);
    // The amount won by this winner: the single amount without a showdown, else his entry
    // (none when he has none above 0).
    std::optional<double> wonBy(double id) const;

    HandTable& t_;
    protocol::HandResultRecord paramsWinner_;
    TimerSlot showWinnerFrame2int_, frame3_;
};

}  // namespace table
