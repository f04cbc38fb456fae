// Fuzzes the door of the table protocol. The first byte picks the door: the table callbacks,
// the tournament callbacks, the slots of `users` or the slots of `jackPotSO`; the rest is an
// AMF0 command as a server sends it (name, transaction id, command object, arguments), whose
// name and arguments go to the door (for the shared objects, the first argument's record is
// taken as the slots). Whatever a door accepts must lie inside its rules.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/rtmp/RtmpCommand.h"
#include "table/protocol/FieldRules.h"
#include "table/protocol/SharedSlots.h"
#include "table/protocol/TableCallbacks.h"
#include "table/protocol/TournamentCallbacks.h"

using namespace table::protocol;

namespace {

// Decodes the input as a command, hands its name and arguments to one of four decoders and checks
// what comes back: checkTable for table callbacks, checkSeats for seats and a single text bound
// for the jackpot. A refusal is a good outcome, though the two callback decoders must then give a
// reason. A broken rule ends in require, whose trap, unlike assert, also works in builds that
// define NDEBUG.
void require(bool holds) {
    if (!holds) __builtin_trap();
}

void checkCard(const CardRecord& c) { require(c.nr >= 2 && c.nr <= 14 && c.cl >= 1 && c.cl <= 4); }

template <typename Cards>
void checkCards(const Cards& cards, std::size_t most) {
    require(cards.size() <= most);
    for (const CardRecord& c : cards) checkCard(c);
}

void checkTable(const TableCallback& callback) {
    // The lambda runs on whichever record the callback holds; decay_t strips the const reference
    // so that the type comparisons can match. A record type without a branch here passes
    // unchecked.
    std::visit(
        [](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, TableStateRecord>) {
                checkCards(r.cards, kHandCards);
                checkCards(r.flop, kBoardCards);
                // Read this as an implication: inJoc 1 demands exactly kHandCards cards, while for
                // other values the upper bound above is enough.
                require(r.inJoc != 1 || r.cards.size() == kHandCards);
            } else if constexpr (std::is_same_v<R, RestartRecord>) {
                checkCards(r.hand.carti, kHandCards);
            } else if constexpr (std::is_same_v<R, HandStartRecord>) {
                checkCards(r.carti, kHandCards);
            } else if constexpr (std::is_same_v<R, BettingRoundRecord>) {
                // checkCards bounds the count only from above, so the lower bound of three needs
                // its own check.
                require(r.flop.size() >= 3);
                checkCards(r.flop, kBoardCards);
                require(r.lastAction.size() <= kMaxWordBytes);
            } else if constexpr (std::is_same_v<R, HandResultRecord>) {
                require(r.winners.size() <= kMaxIdListItems && r.winPots.size() <= kMaxIdListItems);
                for (const auto& entry : r.winCards.entries) checkCards(entry.second, kHandCards);
                for (const auto& entry : r.winHands.entries) require(entry.second.size() <= kMaxHandTextBytes);
            } else if constexpr (std::is_same_v<R, ChatLineRecord>) {
                require(r.username.size() <= kMaxNameBytes && r.txt.size() <= kMaxChatBytes);
            } else if constexpr (std::is_same_v<R, ShownCards>) {
                // Either card may be absent, so each is tested before it is read.
                if (r.first) checkCard(r.first->card);
                if (r.second) checkCard(r.second->card);
            }
        },
        callback);
}

void checkSeats(const SeatSlots& seats, std::size_t given) {
    // With 12 slots given, five accepted and seven refused pass, but five and eight would mean
    // that a slot was counted twice. A smaller sum passes too.
    require(seats.slots.size() + seats.refused.size() <= given);
    require(seats.slots.size() <= kMaxSeatSlots);
    for (const auto& [key, slot] : seats.slots) {
        require(key.size() <= kMaxShortTextBytes && slot.name.size() <= kMaxNameBytes);
        // The ranges of loc and stamp bind only a taken seat; a free one is held just to the
        // length limits on its key and name.
        if (!slot.isFree()) require(slot.loc >= 0 && slot.loc <= 9 && slot.stamp >= 0 && slot.stamp <= 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    // Byte 0 is spent on the choice of door, so the command starts at data + 1; an input of one
    // byte gives an empty command text.
    auto decoded = platform::decodeRtmpCommand(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!decoded) return 0;
    const platform::RtmpCommand& command = decoded.value();
    platform::Value args(command.args);
    // The remainder lets every byte value pick a door: 6 % 4 is 2, the seat slots.
    switch (data[0] % 4) {
        case 0: {
            auto table = decodeTableCallback(command.name, args);
            if (table) checkTable(table.value());
            else require(!table.error().describe().empty());
            break;
        }
        case 1: {
            auto tour = decodeTournamentCallback(command.name, args);
            // An accepted tournament callback is not examined further; a refused one must name the
            // path it failed at.
            if (!tour) require(!tour.error().path.empty());
            break;
        }
        case 2: {
            const platform::ValueObject& slots = args[0].objectRef();
            checkSeats(decodeSeatSlots(slots), slots.size());
            break;
        }
        default: {
            auto jackpot = decodeJackpot(args[0].objectRef());
            if (jackpot) require(jackpot.value().hand.size() <= kMaxHandTextBytes);
            break;
        }
    }
    return 0;
}
