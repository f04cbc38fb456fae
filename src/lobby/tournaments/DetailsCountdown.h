// The tournament details window's rules without the window: the countdown step that corrects
// the seconds left, writes the countdown line and decides the next step or the entry into
// play; the players-and-prizes text; the action button's state; and the hours of tournament
// play. Times are passed in (whole seconds), never read from a clock here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lobby/tournaments/TournamentLanguage.h"

namespace lobby::tournaments {

inline constexpr double kCountdownLimit = 500000;  // the countdown runs while 1 < diff < this
inline constexpr double kStepMs = 10000;
inline constexpr double kLastStepsBelow = 10;  // below this many seconds the step lands just after the start
inline constexpr double kMinimumPlayers = 2;    // more than this many registered players are paid
inline constexpr double kTournamentOver = 4;    // `oktoreg` of a tournament that has ended

// The line that tells a registered player how he gets to his table.
inline constexpr Bilingual kKeepOpen{
    "Keep this page open or open it again after the tournament has started.",
    "Pentru a intra la masa pastreaza aceasta pagina deschisa sau acceseaza din nou aceasta pagina dupa ora de "
    "incepere a turneului."};

// The fields of the details window that the countdown reads and changes.
struct DetailsState {
    double diff = 0;       // seconds left to the start
    double timpInSec = 0;  // the time, in whole seconds, from which `diff` counts
    double reg = 0;        // 1 registered
    double oktoreg = 0;    // 1 open, 2 closed, 3 under way, 4 over
    double j = 0;          // registered players
    double premii = 0;     // total prize points
    double ok = 1;         // 0 when the results are known
    std::string winners;   // the results, already safe to go into the HTML
    bool firstTime = true;
};

enum class ButtonAction { None, Register, Withdraw, TakeSeat /* attached, does nothing */ };
struct DetailsButton {
    std::string label;
    ButtonAction action = ButtonAction::None;
};
// The button for the tournament's state; nothing for a state outside 1 to 4 (left as it is).
std::optional<DetailsButton> detailsButton(double oktoreg, double reg, Language language);

// What one countdown step asks of the window.
struct CountdownStep {
    std::optional<std::string> ora;    // the new countdown line; nothing keeps the old text
    std::optional<double> nextStepMs;  // arm the next step; nothing: no timer
    bool refreshList = false;          // the tournaments list is to be fetched again when the details close
    // Run the tournament entry and remove the window (registered, at the start of a tournament
    // that is not over); nothing below applies.
    bool enterPlay = false;
    std::string locuri;                // players and prizes, as HTML
    std::optional<std::string> info;   // the first step's line for a registered player
    std::optional<DetailsButton> button;
};

// One countdown step at `now` (whole seconds); changes `diff`, `timpInSec` and `firstTime`.
CountdownStep checkHour(DetailsState& state, double now, Language language);

// The countdown line for the seconds left.
std::string countdownText(double diff, Language language);
// The delay of the next step: 10 s, or just after the start when fewer than 10 s are left.
double nextStepDelayMs(double diff);
bool counting(double diff);
// "Registered players: j", then the prize total and the results or the place lines.
std::string locuriText(const DetailsState& state, Language language);

// The starting hour from the start time text: the number in its first two characters (0 when
// they hold none).
double startingHour(std::string_view ora1);
// The hour tournament play closes: two hours after the start, 24 less when above 24.
double closingHour(double ora1);

}  // namespace lobby::tournaments
