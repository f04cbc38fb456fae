// The tournaments-list reply turned into its records: one `tournamentEntry` per tournament,
// whose keys the reply carries with the tournament's number (from 0) after them, and the
// results text made safe to show as HTML.
#pragma once

#include <string>
#include <string_view>

#include "lobby/tournaments/TournamentLanguage.h"
#include "platform/Value.h"
#include "platform/net/FormCodec.h"

namespace lobby::tournaments {

// A reply names its own count; no more entries than this are made, whatever it says (the
// list shows no more rows either).
inline constexpr int kMostEntries = 150;

// The entries of the reply in its order: `turnNr` of them (none without it), each with the
// keys roomId, desc, diff, buyin, premii, reg, oktoreg, name, start, ora1, j, j2, ok and
// winners, all text. `j` is the count followed by the word for players in `language`;
// `winners` is the results only when `ok` is 0, made safe by safeResultsHtml.
platform::ValueArray tournamentEntries(const platform::FormData& reply, Language language);

// The results as HTML with player names in them: every character is shown as it is written,
// except the line breaks (<br>, <br/>, <br />), which stay line breaks.
std::string safeResultsHtml(std::string_view html);

}  // namespace lobby::tournaments
