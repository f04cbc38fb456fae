// The two row clips of the lobby's lists, drawn with the app's theme: the table row
// `cambuton2` (background `bg` in one of four faces, the table number `t`, the game `t1`, the
// players `t2`) and the tournament row `cambuton3` (background `bg`, the name `t`, the players
// `t3`, the start `t4`). A list draws each clip once into a picture and lets the clip go.
#pragma once

#include <string>

#include "lobby/rows/TableRowRules.h"
#include "platform/display/DisplayObjectContainer.h"

namespace lobby::rows {

// A row's size in the list's own units (rows stand kRowSpacing apart).
inline constexpr double kRowWidth = 466;
inline constexpr double kRowHeight = 80;

struct TableRowTexts {
    std::string t, t1, t2;
};
struct TournamentRowTexts {
    std::string t, t3, t4;
};

platform::SpritePtr makeTableRowClip(const TableRowTexts& texts, RowFace face);
platform::SpritePtr makeTournamentRowClip(const TournamentRowTexts& texts, RowFace face);

}  // namespace lobby::rows
