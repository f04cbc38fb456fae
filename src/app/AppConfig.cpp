/*
 * Turns the deployment's settings into one AppConfig value. Fields that the settings do not supply
 * keep the defaults written in the struct, the gateway address is derived from the host, and four
 * codes are registered with the log as secrets before the value is returned. Debug-account checks
 * later read the list loaded here.
 */
#include "app/AppConfig.h"

#include <algorithm>

#include "platform/Log.h"

namespace app {

AppConfig AppConfig::fromSettings(const platform::Settings& s) {
    AppConfig c;
    c.servicesHost = s.get("servicesHost");
    c.tableUpdateHost = s.get("tableUpdateHost");
    c.imagesHost = s.get("imagesHost");
    c.siteHost = s.get("siteHost");
    c.mediaHost = s.get("mediaHost");
    c.socialPictureHost = s.get("socialPictureHost");
    c.defaultGameHost = s.get("defaultGameHost");
    c.hostLetterTable = s.get("hostLetterTable");
    c.serviceAccessCode = s.get("serviceAccessCode");
    c.lobbyAccessCode = s.get("lobbyAccessCode");
    c.tableAuthCode = s.get("tableAuthCode");
    c.pushAppId = s.get("pushAppId");
    c.adMediationAppKey = s.get("adMediationAppKey");
    c.storePublicKey = s.getPath("storePublicKey");
    c.PLAY_APP_ID = s.get("PLAY_APP_ID");
    c.APPLE_APP_ID = s.get("APPLE_APP_ID");
    c.APP_STORE_BASE_URI = s.get("APP_STORE_BASE_URI");
    c.bannerLinkCodes = s.get("bannerLinkCodes");
    c.socialAppScheme = s.get("socialAppScheme");
    c.socialPageId = s.get("socialPageId");
    c.debugAccounts = s.getList("debugAccounts");
    c.debugBuild = s.getBool("debugBuild", false);
    // Built even when the host is empty, so servicesAddress is never an empty string; servicesHost
    // is the field to test.
    c.servicesAddress = "https://" + c.servicesHost + "/amfphp/gateway.php";
    // The access codes are secrets wherever they sit in the settings file.
    for (const auto* code : {&c.serviceAccessCode, &c.lobbyAccessCode, &c.tableAuthCode, &c.adMediationAppKey})
        platform::log::registerSecret(*code);
    // Only a log line: the caller still gets a configuration and the start-up goes on.
    if (c.servicesHost.empty()) platform::log::warning("app", "settings name no servicesHost");
    return c;
}

// The whole name must match, case included. An empty name is refused first, so a blank entry in
// the list cannot match a nameless player.
bool AppConfig::isDebugAccount(const std::string& name) const {
    return !name.empty() && std::find(debugAccounts.begin(), debugAccounts.end(), name) != debugAccounts.end();
}

}  // namespace app
