// The records of the table's two remote shared objects and their door: a seat slot of `users`
// (who sits where, with his chips and public numbers) and the slots of `jackPotSO` (the
// running jackpot). Every slot passes these checks before the seat synchronisation reads it;
// a slot that cannot be right is left out and its fault returned beside the good ones.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.h"
#include "table/protocol/ProtocolError.h"
#include "table/protocol/RecordTypes.h"

namespace table::protocol {

// `seatSlot`, the value of every key of `users`. A slot without a name is free; nothing
// else of it is read.
struct SeatSlot {
    std::string name;
    int loc = 0;           // seat number 0 to 9
    double credits = 0;    // chips at the table (a number, or its text)
    std::optional<double> totalpoints;  // account points, tournament points in a tournament
    int stamp = 0;         // trophy stamp 1 to 7, 0 for none
    std::optional<NumberOrText> nrjocuri;    // hands played (a text stays a text)
    std::optional<NumberOrText> biggestwin;
    double ready = 0;      // 1: ready for the next hand
    double inJoc = 0;      // 1: holds cards in the running hand
    double user_id = 0;    // account id
    double idu = 0;        // table id
    std::string thumb;     // picture file name, empty for none
    double faceBookId = 0; // social-network id, 0 for none

    bool isFree() const { return name.empty(); }
};

Checked<SeatSlot> decodeSeatSlot(const platform::Value& slot);

struct SeatSlots {
    std::vector<std::pair<std::string, SeatSlot>> slots;  // slot key and slot, in the object's order
    std::vector<ProtocolError> refused;  // paths name the slot by its position: "users[3].loc"
};

// Every slot of `users` (the shared object's data); at most kMaxSeatSlots are read.
SeatSlots decodeSeatSlots(const platform::ValueObject& users);

// The slots of `jackPotSO`.
struct JackpotState {
    std::optional<double> puncte;  // the jackpot amount
    std::string hand;              // the jackpot hand in English words
    std::string tip;               // "win" or "lose"
};

Checked<JackpotState> decodeJackpot(const platform::ValueObject& jackPotSO);

}  // namespace table::protocol
