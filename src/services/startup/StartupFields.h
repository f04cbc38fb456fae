// The state that the start-up exchange reads and writes, grouped as the root and the scene
// group it and under the names the rest of the client knows: the start action's fields of
// the root, and the scene's identity, balances, navigation words, flags, server switches and
// lists that the start-up reply fills.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace services {

inline constexpr int kLangSlots = 410;
inline constexpr double kCreditsNotLoaded = 0.1;
inline constexpr double kNoTourCredits = -999;

struct StartAction {
    int startRetrys = 0;
    bool STARTED = false;
    bool gotLogin = false;
    std::string playId = "-1", playName = "-1";
    bool iHaveUniqueId = false;
    std::string UniqueId;  // memory only: every run starts without it
    double versionNumber = 144;
    std::string operatingSystem = "android";
};

struct StartupIdentity {
    std::string username;
    std::string pass2;  // never logged
    platform::Value useru;
    std::string limba = "en";
    std::string thumb;
    std::string blocked_users;
    std::string adresaEmail;
    bool isVip = false;
    double stamp = 0;
};

struct StartupBalances {
    double credits = kCreditsNotLoaded;
    double creditsazi = 0;
    double creditsBefore = 0;
    double creditsBeforeTour = kNoTourCredits;
    double bonus = 0;
    double jocuriJucate = 1;
    double jocuriRateNr = 20;
    double numarJOCURI = 0, biggestWIN = 0;
    std::array<double, 7> trofeu{};  // trofeu1 .. trofeu7
    double bonusTime = 0;
    double itemBombPrice = 10;
};

struct StartupNavigation {
    std::string NEXT_STEP;
    std::string pageIsWating;
};

struct StartupFlags {
    bool GOTDATA = false;
    bool needToSendInfoReclama = true;
    bool sunetClick = true;
    bool networkChangeDisconnect = false;
    bool isSilent = false;
    bool arataLead = false;
    bool lastGameEnded = true;
};

struct StartupSwitches {
    double arataRestoreBut = 1;
    double timpIntreReclame = 20000;  // ms
    double messagesRefresh = 3;       // s
    double firstWinBackTint = 0;
    double firstWinBackVisible = 1;
    double allowStopOn = 3;
    double preloadAds = 0;
    double errorNumber = 10;
    double lastCallToGateway = 0;  // whole seconds since the epoch
    std::string rtmpHost;
    std::string rezultateTurnee;
};

struct StartupLists {
    std::vector<std::string> langs = std::vector<std::string>(kLangSlots);
    platform::Value lastReplyFromHandler1;  // {dt, fromCache}
    platform::Value useriMesaje = platform::Value::array();
    platform::Value lastGameEndTime;  // whole seconds; unset until a hand was played
};

struct StartupFields {
    StartAction root;
    StartupIdentity identity;
    StartupBalances balances;
    StartupNavigation nav;
    StartupFlags flags;
    StartupSwitches switches;
    StartupLists lists;

    // langs[i], or "" outside the table.
    const std::string& lang(int i) const {
        static const std::string none;
        return i >= 0 && i < static_cast<int>(lists.langs.size()) ? lists.langs[i] : none;
    }
};

}  // namespace services
