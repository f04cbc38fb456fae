/*
 * Swaps the English words of a hand description for the player's texts in one pass down a fixed
 * phrase table. Both public translators share that pass and differ only in the number of rows they
 * use.
 */
#include "table/protocol/HandPhrases.h"

namespace table::protocol {

namespace {

// "royal flush" must stand before "flush": the other way round, "flush" would be replaced first,
// and the royal flush row would find nothing.
constexpr std::array<HandPhrase, 10> kPhrases{{
    {"royal flush", 273},
    {"4 of a kind", 272},
    {"full house", 271},
    {"flush", 270},
    {"straight", 269},
    {"3 of a kind", 268},
    {"one pair", 267},
    {"2 pair", 266},
    {"kicker", 265},
    {"with", 251},
}};

// Counts rows from the top, so "with" has to stay the last row.
constexpr std::size_t kJackpotRows = 9;

std::string translate(std::string text, const std::vector<std::string>& langs, std::size_t rows) {
    for (std::size_t i = 0; i < rows; ++i) {
        const HandPhrase& phrase = kPhrases[i];
        std::size_t at = text.find(phrase.english);
        if (at == std::string::npos) continue;
        auto index = static_cast<std::size_t>(phrase.langsIndex);
        // "2 pair 9/5 with K kicker" becomes text 266, " 9/5 ", text 251, " K " and text 265.
        text.replace(at, phrase.english.size(), index < langs.size() ? langs[index] : std::string());
    }
    return text;
}

}  // namespace

const std::array<HandPhrase, 10>& handPhrases() { return kPhrases; }

std::string translateHand(std::string text, const std::vector<std::string>& langs) {
    return translate(std::move(text), langs, kPhrases.size());
}

std::string translateJackpotHand(std::string text, const std::vector<std::string>& langs) {
    return translate(std::move(text), langs, kJackpotRows);
}

}  // namespace table::protocol
