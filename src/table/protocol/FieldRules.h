// The shape and range rules of the table protocol's records, as data: the hard caps on texts,
// lists and records, the ranges of numbers, and the field descriptors that the record
// decoders are written with (a key, its rule, whether it must be there, what stands in when
// it may be absent). A correct server stays well inside every cap; the caps are what keeps a
// wrong one from making the client walk or keep more than a table can hold.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace table::protocol {

// Hard caps, in bytes of UTF-8 text and in items.
inline constexpr std::size_t kMaxNameBytes = 128;      // user names
inline constexpr std::size_t kMaxChatBytes = 1024;     // a chat line (the client sends 200 characters)
inline constexpr std::size_t kMaxWordBytes = 16;       // action words ("RAISE")
inline constexpr std::size_t kMaxShortTextBytes = 64;  // kinds ("bomb"), slot keys, face texts
inline constexpr std::size_t kMaxHandTextBytes = 256;  // hand descriptions ("2 pair 9/5 with K kicker")
inline constexpr std::size_t kMaxFileNameBytes = 256;  // picture file names
inline constexpr std::size_t kMaxNoteBytes = 1024;     // texts that are stored, never shown
inline constexpr std::size_t kMaxNumericTextBytes = 32;
inline constexpr std::size_t kMaxRecordKeys = 256;     // keys of one record or map
inline constexpr std::size_t kMaxSeats = 10;           // seat numbers 0 to 9
inline constexpr std::size_t kMaxSeatSlots = 64;       // slots of the `users` shared object
inline constexpr std::size_t kMaxIdListItems = 32;     // winners and jackpot winners, by table id
inline constexpr std::size_t kMaxTournamentPlayers = 10000;
inline constexpr std::size_t kBoardCards = 5;
inline constexpr std::size_t kHandCards = 2;

// The largest magnitude any amount, id or count may have: beyond it whole numbers are no
// longer exact in a double, so no chip count or id of a correct server lies there.
inline constexpr double kMaxMagnitude = 9007199254740991.0;  // 2^53 - 1

// A number's range; every number must also be finite.
struct NumberRule {
    double min = -kMaxMagnitude;
    double max = kMaxMagnitude;
    bool whole = false;
};

inline constexpr NumberRule kAnyNumber{};                            // amounts, ids, seconds per move
// Social-network ids run past 2^53; they are only compared and written back.
inline constexpr NumberRule kAnyFinite{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), false};
inline constexpr NumberRule kSeatNumber{0, kMaxSeats - 1, true};
inline constexpr NumberRule kRank{2, 14, true};
inline constexpr NumberRule kSuit{1, 4, true};
inline constexpr NumberRule kStamp{0, 7, true};                      // trophy stamp, 0 for none
inline constexpr NumberRule kHour{0, 23, true};
inline constexpr NumberRule kCountdownSeconds{0, 86400, false};
inline constexpr NumberRule kZeroOrOne{0, 1, true};
inline constexpr NumberRule kCount{0, kMaxMagnitude, true};          // players, hands
inline constexpr NumberRule kTableNumber{0, 999999999, true};

enum class Presence { Required, Optional };

// How a number may travel: as an AMF number only, or also as its decimal text.
enum class NumberForm { Number, NumberOrText };

struct NumberField {
    std::string_view key;
    NumberRule rule = kAnyNumber;
    Presence presence = Presence::Required;
    double fallback = 0;  // stands in for an absent optional value
    NumberForm form = NumberForm::Number;
};

struct TextField {
    std::string_view key;
    std::size_t maxBytes = kMaxShortTextBytes;
    Presence presence = Presence::Required;
    std::string_view fallback = "";
};

// A Boolean; 0 and 1 are taken for false and true.
struct FlagField {
    std::string_view key;
    Presence presence = Presence::Required;
    bool fallback = false;
};

// A list of `cardRecord`.
struct CardsField {
    std::string_view key;
    std::size_t minCount = 0;
    std::size_t maxCount = kBoardCards;
    Presence presence = Presence::Required;
};

// A list of items (numbers, texts or records), or a map from table ids to items.
struct ListField {
    std::string_view key;
    std::size_t maxCount = kMaxSeats;
    Presence presence = Presence::Required;
};

}  // namespace table::protocol
