// The hand view's payout queue: the winners' chips leave the main pot one entry at a time.
// A 1000 ms tick counts down only the first entry, so each entry's delay runs from the moment
// the one before it was paid. Pure state: the window owns the timer (restarted by every
// `add`, stopped when `tick` leaves the queue empty) and draws what a tick pays.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace table::view {

struct PayoutEntry {
    double delay = 0;  // seconds, counted from the payment before it
    int spot = 0;      // bet spot 0 to 8
    double amount = 0;
    int level = 1;                 // chip level (picture state)
    bool removeOnArrival = false;  // the chips are removed when they arrive
    bool fromPot = false;          // the chips start from the main pot
};

class PayoutQueue {
public:
    static constexpr double kTickMs = 1000;

    // Appends an entry; the window restarts its tick timer.
    void add(PayoutEntry entry) { queue_.push_back(entry); }

    struct Tick {
        std::optional<PayoutEntry> paid;  // the entry whose chips leave the pot at this tick
        bool empty = false;               // hide the main pot and stop the timer
    };
    // One tick: the first entry's delay drops by one second; at 0 or below it is paid, and the
    // main pot `potBet` loses its amount (never below 0).
    Tick tick(double& potBet);

    void clear() { queue_.clear(); }
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }

private:
    std::deque<PayoutEntry> queue_;
};

// The main pot's text while it pays out: the short amount without its "$".
std::string payoutPotText(double remaining, const std::function<std::string(double)>& shortAmount);

}  // namespace table::view
