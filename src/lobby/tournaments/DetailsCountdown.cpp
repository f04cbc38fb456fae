/*
 * Works out one step of a tournament's countdown from plain numbers and returns what the window
 * should show or do. checkHour drives it: it brings the seconds left up to date in the caller's
 * DetailsState, then takes the countdown line, the delay, the players text and the button from the
 * other functions. The same state has to come back at each step, because diff and timpInSec carry
 * the elapsed time from one step to the next.
 */
#include "lobby/tournaments/DetailsCountdown.h"

#include <cctype>
#include <cmath>

#include "lobby/tournaments/PrizeSplit.h"
#include "platform/Value.h"

namespace lobby::tournaments {

namespace {

constexpr double kHoursOfPlay = 2;
constexpr double kDayHours = 24;

constexpr Bilingual kOver{"Tournament is over.", "Turneul s-a incheiat"};
constexpr Bilingual kTakeSeat{"Take your seat", "Intra la masa"};
constexpr Bilingual kClosed{"Registration over", "Inscrierea inchisa"};
constexpr Bilingual kRegister{"Register", "Inscrie-te"};
constexpr Bilingual kUnregister{"Unregister", "Retrage-te"};
constexpr Bilingual kRegistered{"Registered players: ", "Jucatori inscrisi: "};
constexpr Bilingual kTotalPrizes{"<br />Total prizes: ", "<br />Total premii: "};
constexpr Bilingual kPoints{" points", " puncte"};
constexpr Bilingual kMinimum{"Minimum players required: 2", "Numar minim de inscrieri: 2"};

std::string number(double v) { return platform::numberToText(v); }
std::string text(Bilingual b, Language language) { return std::string(b.in(language)); }

}  // namespace

std::optional<DetailsButton> detailsButton(double oktoreg, double reg, Language language) {
    if (oktoreg == kTournamentOver) return DetailsButton{text(kOver, language), ButtonAction::None};
    if (oktoreg == 3) return DetailsButton{text(kTakeSeat, language), ButtonAction::TakeSeat};
    if (oktoreg == 2) return DetailsButton{text(kClosed, language), ButtonAction::None};
    // The registered case has to come before the general open one, which would otherwise offer
    // Register to a player who is already in.
    if (oktoreg == 1 && reg == 1) return DetailsButton{text(kUnregister, language), ButtonAction::Withdraw};
    if (oktoreg == 1) return DetailsButton{text(kRegister, language), ButtonAction::Register};
    return std::nullopt;
}

bool counting(double diff) { return diff > 1 && diff < kCountdownLimit; }

// With 7 seconds left the next step comes after 8000 ms, one second past the start, so the whole
// seconds elapsed by then cover all that was left.
double nextStepDelayMs(double diff) { return diff < kLastStepsBelow ? diff * 1000 + 1000 : kStepMs; }

std::string countdownText(double diff, Language language) {
    // 3725 seconds gives 1 hour and 2 minutes; the 5 seconds over are dropped, since seconds are
    // shown only below one minute.
    double hours = std::floor(diff / 3600);
    double minutes = std::floor((diff - hours * 3600) / 60);
    double seconds = std::floor(diff - hours * 3600 - minutes * 60);
    bool ro = language == Language::Romanian;
    if (hours > 0)
        return ro ? "incepe in " + number(hours) + " ore si " + number(minutes) + " minute "
                  : "starts in " + number(hours) + " hours and " + number(minutes) + " minutes ";
    if (minutes > 0) return (ro ? "incepe in " : "starts in ") + number(minutes) + (ro ? " minute " : " minutes ");
    return (ro ? "incepe in " : "starts ") + number(seconds) + " seconds ";
}

std::string locuriText(const DetailsState& s, Language language) {
    std::string out = text(kRegistered, language) + number(s.j);
    if (s.j > kMinimumPlayers) {
        out += text(kTotalPrizes, language) + number(s.premii) + text(kPoints, language) + "<br />";
        // winners is put into the HTML as it is, so it must arrive already escaped, as
        // safeResultsHtml leaves it.
        out += s.ok == 0 ? s.winners : placeLines(s.j, s.premii, language);
    } else {
        out += "<br />" + text(kMinimum, language);
    }
    return out;
}

CountdownStep checkHour(DetailsState& s, double now, Language language) {
    CountdownStep step;
    // Moving timpInSec to now keeps the same seconds from being taken off twice: a diff of 100
    // counted from 1000 and seen at 1010 becomes 90 counted from 1010. A zero timpInSec leaves
    // diff as it is.
    if (s.timpInSec != 0 && now > s.timpInSec && counting(s.diff)) {
        s.diff -= now - s.timpInSec;
        s.timpInSec = now;
        // At exactly 1 counting() is false and the entry test below holds, so overshooting the
        // start ends the countdown.
        if (s.diff < 1) s.diff = 1;
    }
    if (counting(s.diff)) {
        step.ora = countdownText(s.diff, language);
        step.nextStepMs = nextStepDelayMs(s.diff);
    }
    step.refreshList = s.reg == 1;
    // A tournament that is over has no table to take: its details stay, with the results.
    if (s.diff <= 1 && s.reg == 1 && s.oktoreg != kTournamentOver) {
        step.enterPlay = true;
        return step;
    }
    step.locuri = locuriText(s, language);
    if (s.firstTime && s.reg == 1) step.info = text(kKeepOpen, language);
    s.firstTime = false;
    step.button = detailsButton(s.oktoreg, s.reg, language);
    return step;
}

double startingHour(std::string_view ora1) {
    double hour = 0;
    // "20:30" gives 20 and "9:30" gives 9, because the colon ends the loop.
    for (char c : ora1.substr(0, 2)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        hour = hour * 10 + (c - '0');
    }
    return hour;
}

double closingHour(double ora1) {
    double close = ora1 + kHoursOfPlay;
    // A start at 23 closes at 1, while a start at 22 closes at 24, not 0.
    return close > kDayHours ? close - kDayHours : close;
}

}  // namespace lobby::tournaments
