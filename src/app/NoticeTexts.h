// The texts of the game-side notices that are built rather than looked up: the stake line
// of a table with a raised stake multiplier (with the points minimum it asks for) and the
// tournament lines (HTML). Server texts come in as they are; the hours of the tournament
// notice are written as whole numbers only, so nothing but digits reaches the markup from them.
#pragma once

#include <optional>
#include <string>

#include "platform/Value.h"

namespace app {

// The points minimum of a stake multiplier, where one exists (20, 40, 100, 200).
std::optional<double> stakeMinimum(double multiplier);

struct StakeLine {
    std::string text;  // appended to the notice's text
    bool canJoin = true;
};
// " x" + m / 10 + " " + text241 + " [ " + 15m + "p - " + 100m + "p ]", and, when the
// points are below the minimum, ". " + text240 + "!" with the join button left without action.
StakeLine stakeLine(double multiplier, double credits, const std::string& text240, const std::string& text241);

// An hour as a whole number 0 .. 24 (anything else, text included, is 0).
int wholeHour(const platform::Value& hour);
// "<br><br>" + text192 + ": " + start + ":00 - " + end + ":00<br>" + text193.
std::string tournamentLines(const platform::Value& startHour, const platform::Value& endHour,
                            const std::string& text192, const std::string& text193);

// Addresses that links inside server texts may open: https and http only.
bool serverLinkAllowed(const std::string& url);

}  // namespace app
