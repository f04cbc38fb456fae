// The configuration the root holds from its start-up: the constants the client fixes (version,
// game code, operating system, product ids and default prices, the store-link parts) and the
// values of the deployment, which come from the settings file and never from the code.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Settings.h"

namespace app {

struct AppConfig {
    // Fixed by the client.
    std::string jocCod = "t07";
    int versionNumber = 144;
    std::string operatingSystem = "android";
    std::array<std::string, 6> products = {"com.brivonta.poker.points500k",  "com.brivonta.poker.points1000k",
                                           "com.brivonta.poker.points5000k", "com.brivonta.poker.points250k",
                                           "com.brivonta.poker.points100k",  "com.brivonta.poker.points50k"};
    std::array<std::string, 6> defaultPrices = {"EUR 7.99", "EUR 12.99", "EUR 59.99",
                                                "EUR 4.49", "EUR 2.29",  "EUR 1.09"};
    std::string PLAY_STORE_BASE_URI = "market://details?id=";
    std::string PLAY_REVIEW = "&reviewId=0";

    // From the settings.
    std::string servicesHost, tableUpdateHost, imagesHost, siteHost, mediaHost, socialPictureHost;
    std::string defaultGameHost, hostLetterTable;
    std::string serviceAccessCode, lobbyAccessCode, tableAuthCode;
    std::string pushAppId, adMediationAppKey, storePublicKey;
    std::string PLAY_APP_ID, APPLE_APP_ID, APP_STORE_BASE_URI;
    // The main menu's banner link codes ("aa,bb,cc,dd") and the social network page.
    std::string bannerLinkCodes, socialAppScheme, socialPageId;
    std::vector<std::string> debugAccounts;
    // Desktop testing: the scene keeps its design size (no screen fitting).
    bool debugBuild = false;

    // "https://" + servicesHost + "/amfphp/gateway.php"
    std::string servicesAddress;

    // The store routines the client speaks are the Android ones: it names itself "android"
    // and sends Android-shaped receipts. Every billing decision tied to Android (the inventory
    // reloads, the hidden restore button) follows this, never the device maker text.
    bool androidBilling() const { return operatingSystem == "android"; }

    static AppConfig fromSettings(const platform::Settings& settings);
    bool isDebugAccount(const std::string& name) const;
};

}  // namespace app
