/*
 * Counts down the head of the payout queue and, once it falls due, takes its amount out of the
 * caller's main pot.
 */
#include "table/view/PayoutQueue.h"

#include <algorithm>

namespace table::view {

PayoutQueue::Tick PayoutQueue::tick(double& potBet) {
    Tick t;
    if (!queue_.empty()) {
        PayoutEntry& first = queue_.front();
        first.delay -= 1;
        if (first.delay <= 0) {
            t.paid = first;
            // The entry is copied into the result first, because popping ends the life of `first`.
            queue_.pop_front();
            potBet = std::max(0.0, potBet - t.paid->amount);
        }
    }
    t.empty = queue_.empty();
    return t;
}

std::string payoutPotText(double remaining, const std::function<std::string(double)>& shortAmount) {
    std::string text = shortAmount(remaining);
    if (!text.empty() && text.front() == '$') text.erase(0, 1);
    return text;
}

}  // namespace table::view
