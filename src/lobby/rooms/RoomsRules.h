// The rules of the rooms lobby that need no window: the minimum balances of rooms 2 to 4 and
// where texts of the start-up reply replace them, whether a balance may enter a room and the
// line a refusal shows, the room labels, the values of the rooms reply, the table slots of the
// room lobby in table order, and the wait before the lobby is opened again after its
// connection failed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "platform/net/FormCodec.h"

namespace lobby {

inline constexpr int kRoomCount = 4;

// The minimum balances of rooms 2, 3 and 4 (`camera2Limit` .. `camera4Limit`); room 1 has none.
struct RoomLimits {
    double camera2Limit = 2500;
    double camera3Limit = 50000;
    double camera4Limit = 200000;

    double of(int room) const;
    // Texts 2, 3 and 5 replace the limits of rooms 4, 3 and 2 when they hold a number above 0.
    void takeTexts(const std::string& text2, const std::string& text3, const std::string& text5);
};

// Room 1 always; rooms 2 to 4 only with a balance strictly above their limit.
bool roomAllowed(int room, double credits, const RoomLimits& limits);
// text 240 + " " + the limit + " " + text 13 + "."
std::string refusalLine(double limit, const std::string& text240, const std::string& text13);
// text (256 + room) + ": " + the room's value
std::string roomLabel(const std::string& roomText, const platform::Value& value);

// The rooms reply (`errortxt` "ok"): `camere[i]` takes `cam<i>` for i from 1 to `cnr`; entries
// beyond `cnr` keep what an earlier reply gave. `camere` is indexed from 1.
void takeRoomValues(const platform::FormData& reply, platform::Value& camere);

// The slots of "chatRooms" as a list in ascending table number (compared as numbers); slots
// that are no record or have no table number are left out.
platform::ValueArray slotsByTable(const platform::ValueObject& slots);

// The wait before the lobby opens again after its connection failed before success: 1 s,
// doubling with every failure in a row, at most 30 s. `failures` counts from 1.
int reopenDelayMs(int failures);

}  // namespace lobby
