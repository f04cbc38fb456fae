// The main menu's rules that need no window: the points counter's step toward the balance,
// the bonus button's label, the banner link and picture address, and the social page link.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lobby {

// The counter's step for a gap (absolute difference); every threshold is strict.
double counterStep(double gap);
// `creditsBefore` moved one step toward `credits`. A gap below 1 (balances that are no whole
// numbers) closes at once, and a step never passes the target, so the counter always ends
// exactly on `credits`.
double stepCounter(double creditsBefore, double credits);

// "in MM:SS": MM = 59 - minute, SS = 60 - second, two digits each, "60" written "00".
std::string bonusCountdown(int minute, int second);
// "in " + (60 - minute) + " min".
std::string bonusMinutes(int minute);
// Minute and second of the hour on the local clock.
struct MinuteSecond {
    int minute = 0, second = 0;
};
MinuteSecond localMinuteSecond(double epochMs);

// The banner link: each of the four codes (for "=", "&", "/", "?", in that order) replaced by
// its character, then "https://" in front.
std::string decodeBannerLink(std::string_view link, const std::array<std::string, 4>& codes);
// The codes from the setting `bannerLinkCodes` ("aa,bb,cc,dd"); empty codes when it has not four.
std::array<std::string, 4> bannerCodesFromSetting(std::string_view value);
// siteHost + "/media/inapp/" + image (percent-encoded) + "?r=" + r, with "https://" in front.
std::string bannerPictureUrl(std::string_view siteHost, std::string_view image, int r);

// The social network page: scheme + "page/" + id on Android, scheme + "page/?id=" + id elsewhere.
std::string faceLink(std::string_view scheme, std::string_view pageId, bool android);

}  // namespace lobby
