/*
 * Holds the menu's arithmetic and string rules as free functions without shared state, so each
 * result depends on the arguments alone, apart from the time zone used by localMinuteSecond.
 * bannerCodesFromSetting prepares the codes that decodeBannerLink replaces.
 */
#include "lobby/main_menu/MainMenuRules.h"

#include <cmath>
#include <ctime>

#include "platform/net/FormCodec.h"

namespace lobby {

// The first row the gap exceeds wins, so the rows must stay in descending order. The comparison is
// strict: a gap of 1501 steps by 500, one of 1500 by 125, and 20 or less by 1.
double counterStep(double gap) {
    struct Step {
        double above, step;
    };
    static constexpr Step steps[] = {{151500, 100000}, {51500, 10000}, {11500, 1000}, {1500, 500},
                                     {800, 125},       {400, 25},      {100, 5},      {20, 2}};
    for (const auto& s : steps)
        if (gap > s.above) return s.step;
    return 1;
}

// From 1000 toward 3000 the gap is 2000 and the result 1500; the next gap of 1500 gives 1625. The
// count slows down as it nears the balance, and works the same downward.
double stepCounter(double creditsBefore, double credits) {
    if (creditsBefore == credits) return credits;
    // A NaN makes every comparison of the gap false, so the balance is taken at once instead of
    // being stepped toward.
    if (std::isnan(creditsBefore) || std::isnan(credits)) return credits;
    double gap = std::fabs(credits - creditsBefore);
    double step = counterStep(gap);
    if (step >= gap) return credits;  // the last step lands on the balance, also below 1
    return credits > creditsBefore ? creditsBefore + step : creditsBefore - step;
}

namespace {
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

// Time left to the full hour: minute 14 and second 20 give 45 and 40, shown as "in 45:40".
std::string bonusCountdown(int minute, int second) {
    int mm = 59 - minute;
    int ss = 60 - second;
    return "in " + twoDigits(mm) + ":" + (ss == 60 ? std::string("00") : twoDigits(ss));
}

// For minutes 0 to 59 the result runs from 60 down to 1, so it never reads 0; minute 14 gives "in
// 46 min".
std::string bonusMinutes(int minute) { return "in " + std::to_string(60 - minute) + " min"; }

MinuteSecond localMinuteSecond(double epochMs) {
    std::time_t t = static_cast<std::time_t>(std::floor(epochMs / 1000.0));
    std::tm local{};
    localtime_r(&t, &local);
    // tm_sec can be 60 in a leap second, hence the cap at 59.
    return {local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
}

// Makes one pass per code, in the order of plain, so a later code is also sought in the output of
// the earlier passes. With codes QA, QB, QC and QD, "aQCbQDcQA7" turns into "a/b?c=7" before the
// scheme is put in front.
std::string decodeBannerLink(std::string_view link, const std::array<std::string, 4>& codes) {
    static constexpr char plain[] = {'=', '&', '/', '?'};
    std::string out(link);
    for (int i = 0; i < 4; ++i) {
        const std::string& code = codes[i];
        // An empty code would match at every position without advancing, and the loop below would
        // never end.
        if (code.empty()) continue;
        std::string next;
        for (std::size_t at = 0; at < out.size();) {
            if (out.compare(at, code.size(), code) == 0) {
                next += plain[i];
                at += code.size();
            } else {
                next += out[at++];
            }
        }
        out = std::move(next);
    }
    return "https://" + out;
}

// Splits at commas, trims spaces and ignores blank items, so "a, b,,c,d" gives four codes. Any
// count other than four returns four empty strings, with which decodeBannerLink replaces nothing.
std::array<std::string, 4> bannerCodesFromSetting(std::string_view value) {
    std::array<std::string, 4> codes;
    std::size_t n = 0, start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string_view::npos) end = value.size();
        std::string_view item = value.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) {
            if (n == 4) return {};
            codes[n++] = std::string(item);
        }
        start = end + 1;
    }
    return n == 4 ? codes : std::array<std::string, 4>{};
}

// siteHost is inserted as it stands and must come without a scheme, while the image name is
// encoded as a single component.
std::string bannerPictureUrl(std::string_view siteHost, std::string_view image, int r) {
    return "https://" + std::string(siteHost) + "/media/inapp/" + platform::form::encodeComponent(image) +
           "?r=" + std::to_string(r);
}

// The scheme must bring its own separator, since none is added between it and the path.
std::string faceLink(std::string_view scheme, std::string_view pageId, bool android) {
    return std::string(scheme) + (android ? "page/" : "page/?id=") + std::string(pageId);
}

}  // namespace lobby
