/*
 * Turns table stakes and tournament hours into notice text, keeping no state between calls. Stake
 * minimums decide both the warning and the join flag, while hours pass through one range check
 * before reaching the markup.
 */
#include "app/NoticeTexts.h"

#include <cmath>

namespace app {

std::optional<double> stakeMinimum(double m) {
    if (m == 20) return 10000;
    if (m == 40) return 50000;
    if (m == 100) return 500000;
    if (m == 200) return 1000000;
    return std::nullopt;
}

StakeLine stakeLine(double m, double credits, const std::string& text240, const std::string& text241) {
    auto num = [](double v) { return platform::Value(v).toText(); };
    StakeLine out;
    out.text = " x" + num(m / 10) + " " + text241 + " [ " + num(15 * m) + "p - " + num(100 * m) + "p ]";
    // The minimum itself is enough: with m 20, 10000 points may join and 9999 may not. A
    // multiplier without a minimum, such as 30, leaves canJoin true.
    if (auto min = stakeMinimum(m); min && credits < *min) {
        out.text += ". " + text240 + "!";
        out.canJoin = false;
    }
    return out;
}

int wholeHour(const platform::Value& hour) {
    if (!hour.isNumber() && !hour.isString()) return 0;
    double h = hour.toNumber();
    // Tested before the cast, because converting NaN or a huge double to int is undefined. 23.9
    // gives 23, 24.5 gives 0.
    if (std::isnan(h) || h < 0 || h > 24) return 0;
    return static_cast<int>(std::floor(h));
}

std::string tournamentLines(const platform::Value& startHour, const platform::Value& endHour,
                            const std::string& text192, const std::string& text193) {
    return "<br><br>" + text192 + ": " + std::to_string(wholeHour(startHour)) + ":00 - " +
           std::to_string(wholeHour(endHour)) + ":00<br>" + text193;
}

bool serverLinkAllowed(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace app
