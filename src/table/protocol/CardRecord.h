// One playing card of the table protocol (`cardRecord`): a rank `nr` 2 to 14 and a suit `cl`
// 1 to 4, with the card's face text (11 to 14 shown "J", "Q", "K", "A") and its text colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace table::protocol {

struct CardRecord {
    int nr = 0;  // rank 2 to 14
    int cl = 0;  // suit 1 to 4, the frame of the card picture
    bool operator==(const CardRecord&) const = default;
};

// "2" to "10", then "J", "Q", "K" and "A" for 11 to 14.
std::string cardFaceText(int nr);
// The rank of a face text: "2" to "14" or "J", "Q", "K", "A"; nothing for any other text.
std::optional<int> rankOfFaceText(std::string_view face);
// Dark grey for suits 1 and 4, red for suits 2 and 3 (0xRRGGBB).
std::uint32_t cardTextColour(int cl);

}  // namespace table::protocol
