// The hand phrases: the English words of a hand description that the table server sends
// ("2 pair 9/5 with K kicker") and the texts of `langs` that stand for them in the player's
// language, applied in the table's order.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace table::protocol {

struct HandPhrase {
    std::string_view english;
    int langsIndex;
};

// In the order they are replaced; the jackpot popup uses all rows but the last ("with").
const std::array<HandPhrase, 10>& handPhrases();

// Replaces each phrase at its first occurrence only, case-sensitively, in the table's order,
// each on the text the earlier replacements left (so a straight flush reads text 269, a blank
// and text 270). A `langs` slot outside the table counts as the empty text.
std::string translateHand(std::string text, const std::vector<std::string>& langs);
// The same with the rows of the jackpot information popup (all but "with").
std::string translateJackpotHand(std::string text, const std::vector<std::string>& langs);

}  // namespace table::protocol
