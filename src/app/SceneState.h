// The session state of the client, grouped by concern and owned by the main scene `scena`
// (the scene is its SceneState). Every flow and window takes the groups it needs by
// reference and changes them there: no part keeps a copy. Every field keeps the name the
// rest of the client knows it by; the defaults are those the scene starts with. Records that
// travel as dynamic values (lists, caches, replies) stay platform::Value.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/connection/RtmpConnection.h"
#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "platform/display/DisplayObject.h"

namespace platform {
class RemotingClient;
}

namespace app {

inline constexpr double kCreditsNotLoaded = 0.1;
inline constexpr double kNoTourCredits = -999;

struct Identity {
    std::string username;  // key uname2
    std::string pass2;     // from the protected credential storage; never logged
    platform::Value useru;
    std::string limba = "en";  // key limba2
    std::string thumb;
    std::string adresaEmail;  // the account's e-mail address, once the server names one
    double stamp = 0;
    double msgFromAll = 1;
    std::string blocked_users;
    bool isVip = false;
};

struct Balances {
    double credits = kCreditsNotLoaded;
    double creditsazi = 0;  // points won today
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

struct Navigation {
    std::string NEXT_STEP;     // "", "mobilinit", "lamasa", "CAMERE", "top", "prieteni", "trophyRoom", "lademo"
    std::string pageIsWating;  // "" or "profil"
    double lastCameraSelected = 1;
};

struct Flags {
    bool GOTDATA = false;
    bool activeWindow = true;
    bool firstEverRun = true;
    bool sndAllow = true, vibrateAllow = true;
    bool sunetClick = true;
    bool chatMuted = false;
    bool isSilent = false;
    bool loadingisBlocked = false;
    bool vazutDemo = false;
    bool lastGameEnded = true;
    bool networkChangeDisconnect = false;
    bool needToSendInfoReclama = true;
    bool oktotrace = false;
    bool thisisTournament = false, aruncatAfara = false, forcedOut = false, tryingTableConnection = false,
         tryingTournamentConnection = false, newTournamentTable = false, rtmpResponse = false,
         showedAddChipsAtTableEntrance = false;
    bool cancelAnyReconnect = true, firstGame = true, syncOK = true;
    bool roomConnected = false;
    // Per-visit table flags that cleanVars resets.
    bool justSendStartAction = false, okfornext = true, disconnected = false;
    // A tournament table change was started by the client (gotoNextTable).
    bool okToGo_1 = false;
};

// Server switches and limits as they stand until the first start-up reply.
struct Switches {
    bool arataLead = false;  // interstitials on for this device
    double preloadAds = 0;
    double googleLaMasa = 0;
    double arataRestoreBut = 1;
    double timpIntreReclame = 20000;  // ms
    double messagesRefresh = 3;       // s
    double messageTimeDistance = 1500;  // ms
    double firstWinBackTint = 0;
    double firstWinBackVisible = 1;
    double allowStopOn = 3;
    std::string tipTop = "zilnic";
    std::string prieteniWindowTip = "prieteni";
    double errorNumber = 10;
    double lastCallToGateway = 0;  // whole seconds since the epoch
    std::string rtmpHost;          // the game server of the tables and tournaments
    std::string rezultateTurnee;   // the tournament results text
};

struct TintSpec {
    std::uint32_t rgb = 0x000000;
    double amount = 0.43;
};

inline constexpr int kRaisesPerRound = 3;

// The betting values of the running hand: reported by the table server at each move, reset at
// each hand start and betting round, and shaped by the player's own action. The hand's flows,
// its view and the table connection all work on this one copy.
struct BettingState {
    double uid = 0;           // the own table id
    bool suntInJoc = false;   // the player holds cards in this hand
    double bigBLIND = 0;
    double credits2 = 0;      // own chips at the table: every amount is capped by it
    double turnId = -1;       // the player to act; -1 or less: nobody
    double lastTurnId = -1;   // the player who acted just before
    std::string act = "BET";  // what that player did
    double lastPlayerPot = 0; // that player's total bet in this round
    double bsum = 0;          // the amount to call reported with the turn
    double minimbet = 0;      // the own minimum this turn: the amount to call, else the big blind
    double actualbet = 0;     // the call and bet buttons' amount and the bet bar's lowest value
    double lastActualBet = 0; // `actualbet` when the buttons were last laid out
    double myPot = 0;         // the own bet chips in this round
    int raises = kRaisesPerRound;  // own raises still allowed in this round
    int potRaises = 1;             // chip level of this round's bet chips
    double originalTimeLimit = 30;        // seconds of the own turn
    double originalTimeLimitOthers = 35;  // seconds of another player's turn

    bool ownTurn() const { return turnId == uid; }
};

struct TableState {
    double minCRED = 0, maxCRED = 0, exCredits = 0, aducChips = 0;
    double multiplu = 10;
    bool min40 = false, min80 = false;
    bool regula = false;  // the table's rule flag (kept, not used)
    // The blinds and the seats of the hand start beside the betting values (the big blind is
    // among those).
    double smallBLIND = 0, smallBLINDPot = 0, bigBLINDPot = 0;
    double dealerId = -1, smallBlindId = -1, bigBlindId = -1;
    BettingState betting;
    double tourId = -1;
    std::string userNcType = "2";
    double tourNcIdent = 0;  // drawn once per run
    std::string rtmpPort = "rtmp://";
    std::string rtmpPort2;
    double tryingtoreconect = 0;
    double regula1 = 0, regula2 = 0, regula3 = 0;
    double lastMessageSentTime = 0;
    TintSpec cTint;
    int oradestart = 0, oradeinchidere = 0;  // whole hours 0-23
    platform::Value lastGameEndTime;  // unset until stored
    double lastGameCnr = 0, lastGameTable = 0;
    double cnr = 0;         // the room of the table being joined
    double numarMasa = 0, masa = 0;     // the table being joined
    double lastReconnectCallTime = 0;   // ms of the clock at the last retry step carried out
    double numarJucatori = 0;           // seated players (the own included) at the last seat pass
    std::string thumbAddress;           // the own picture's address at the table
    // The server's credits note (updateCredits): kept, never shown.
    double cr = 0;
    std::string explained;
    // The seats and the hand as the table's windows keep them.
    int loculMeu = -1;        // the own seat number; -1 until the own slot was seen, kept between tables
    bool placesDone = false;  // the seat panels were filled since the table state cleared it
    bool gameStatus = false;  // a hand is running at the table
    double potBet = 0;        // the main pot
};

// The scene's connections: the remoting connection `rs` and the three RTMP connections, each
// one object for the whole run (its owner connects it anew as the player moves): the room
// lobby `nc`, the table `mnc` and the tournament `tournc`. Their shared objects and client
// objects live with them.
struct Connections {
    std::shared_ptr<platform::RemotingClient> rs;
    std::shared_ptr<RtmpConnection> nc;
    std::shared_ptr<RtmpConnection> mnc;
    std::shared_ptr<RtmpConnection> tournc;
};

// The texts of the start-up reply: the one table size every part uses.
inline constexpr int kLangCount = 410;

struct Lists {
    std::vector<std::string> langs = std::vector<std::string>(kLangCount);
    // langs[i], or "" outside the table.
    const std::string& lang(int i) const;
    std::vector<std::string> emoticons;
    platform::Value puncteArray = platform::Value::object();
    platform::Value prieteniArray = platform::Value::object();
    platform::Value prieteni = platform::Value::array();
    platform::Value cautati = platform::Value::array();
    platform::Value useriMesaje = platform::Value::array();
    platform::Value chatTEXT = platform::Value::array();
    platform::Value camere = platform::Value::array();
    platform::Value jucatori = platform::Value::array();  // keyed by panel index (as text) once seated
    platform::Value jucatoriByNume = platform::Value::object();
    platform::Value callsToPHP = platform::Value::array();
    platform::Value informationID = platform::Value::array();
    platform::Value amjucatcu = platform::Value::array();
    platform::Value lastReplyFromHandler1;  // {dt, fromCache}
};

// Every group of the session; the scene derives from it, so a flow that needs all of them
// takes the scene as its SceneState.
struct SceneState {
    Identity identity;
    Balances balances;
    Navigation navigation;
    Flags flags;
    Switches switches;
    TableState table;
    Lists lists;
};

// The chat emoticon codes; the index is the emoticon's number.
const std::vector<std::string>& emoticonCodes();

}  // namespace app
