/*
 * Turns a card's rank into its face text and back, and picks the text colour from the suit. Both
 * directions read one table of court letters, in which index i stands for rank 11 + i.
 */
#include "table/protocol/CardRecord.h"

#include <array>

namespace table::protocol {

namespace {

constexpr std::array<std::string_view, 4> kCourtFaces{"J", "Q", "K", "A"};
constexpr std::uint32_t kDarkGrey = 0x333333;
constexpr std::uint32_t kRed = 0xB91F01;

}  // namespace

std::string cardFaceText(int nr) {
    if (nr >= 11 && nr <= 14) return std::string(kCourtFaces[static_cast<std::size_t>(nr - 11)]);
    return std::to_string(nr);
}

std::optional<int> rankOfFaceText(std::string_view face) {
    for (std::size_t i = 0; i < kCourtFaces.size(); ++i)
        if (face == kCourtFaces[i]) return static_cast<int>(11 + i);
    // A leading zero is refused, so "02" is no rank, and the limit of two characters keeps the sum
    // below 100.
    if (face.empty() || face.size() > 2 || face.front() == '0') return std::nullopt;
    int rank = 0;
    for (char c : face) {
        if (c < '0' || c > '9') return std::nullopt;
        rank = rank * 10 + (c - '0');
    }
    // "1" and "15" parse but are refused here; "11" gives 11, the same as "J".
    if (rank < 2 || rank > 14) return std::nullopt;
    return rank;
}

std::uint32_t cardTextColour(int cl) { return (cl == 2 || cl == 3) ? kRed : kDarkGrey; }

}  // namespace table::protocol
