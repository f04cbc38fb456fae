// The typed records of the table server's callbacks on the table client object `ncObj`, one
// plain struct per callback, each naming its callback. A record holds what the client uses,
// already checked by the door (TableCallbacks.h): values marked optional are "applied when
// present"; the others are there, or stand at the default the record names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "table/protocol/CardRecord.h"
#include "table/protocol/RecordTypes.h"

namespace table::protocol {

// `handStartRecord`: a hand starts (also the hand part of the restart record).
struct HandStartRecord {
    static constexpr std::string_view kCallback = "startJoc";
    std::optional<double> smallBLIND;
    std::optional<double> bigBLIND;
    std::optional<double> smallBLINDPot;
    std::optional<double> bigBLINDPot;
    double moveTime = 0;  // seconds per move; used when above 0
    std::optional<double> numarRamasiJucatori;  // tournaments: players still in
    std::optional<double> numarTotalJucatori;   // tournaments: players who started
    std::array<CardRecord, 2> carti{};          // own cards
    double dealerId = 0;
    double turnId = 0;
    double bigBlindId = 0;
    double smallBlindId = 0;
};

// `tableStateRecord`: the first table state after a join.
struct TableStateRecord {
    static constexpr std::string_view kCallback = "init";
    double multiplu = 0;  // stake multiplier, 10 is the normal stake
    bool gameStatus = false;
    double minCRED = 0;
    double maxCRED = 0;
    double exCredits = 0;  // buy-in floor from an earlier visit, 0 when absent
    double smallBLIND = 0;
    double bigBLIND = 0;
    double uid = 0;        // the own table id
    bool regula = false;   // table rule flag (kept, not used)
    double inJoc = 0;      // 1 when the player holds cards in the running hand
    std::vector<CardRecord> cards;  // own cards: 2 when inJoc is 1, else 0 or 2
    std::vector<CardRecord> flop;   // the board so far, 0 to 5 cards
};

// The restart record: the table state after a reconnection or a restart, replayed as a hand
// start.
struct RestartRecord {
    static constexpr std::string_view kCallback = "reStart";
    bool gameStatus = false;
    double uid = 0;
    bool regula = false;
    HandStartRecord hand;
    double puncteLaMasa = 0;  // own chips at the table
};

// `countdownRecord`.
struct CountdownRecord {
    static constexpr std::string_view kCallback = "prepareStartV2";
    double thetime = 0;  // seconds until the next hand starts
};

// `turnRecord`: a player acted; the next one is to act.
struct TurnRecord {
    static constexpr std::string_view kCallback = "changeTurn";
    double lastPlayerPot = 0;
    double turnId = 0;       // -1 or less: nobody
    double toCallValue = 0;  // 0: the next player may check
    double moveTime = 0;     // used when above 0
    std::string act;         // "FOLD", "CHECK", "CALL", "BET" or "RAISE"
};

// `bettingRoundRecord`: a new betting round with the board.
struct BettingRoundRecord {
    static constexpr std::string_view kCallback = "changeEtapa";
    double potBet = 0;
    double moveTime = 0;
    double turnid = 0;          // below 0: nobody
    std::string lastAction;     // the action that closed the previous round, or empty
    double lastActionPot = 0;
    std::vector<CardRecord> flop;  // 3 to 5 cards
};

// `handResultRecord`.
struct HandResultRecord {
    static constexpr std::string_view kCallback = "showWinner";
    double potBet = 0;             // applied when above 0
    std::vector<double> winners;   // table ids; the first is the main winner
    int showCardsAtEnd = 0;        // 1: showdown; 0: won without showing
    double winPot = 0;             // showCardsAtEnd 0: the amount of every winner
    ById<double> winPots;          // showCardsAtEnd 1: amount per winner
    ById<std::string> winHands;    // showCardsAtEnd 1: hand in English words per winner
    ById<std::array<CardRecord, 2>> winCards;  // showCardsAtEnd 1: cards per winner
    double comision = 0;           // shown when above 0
};

// `chipsReplyRecord`: the answer to the buy-in.
struct ChipsReplyRecord {
    static constexpr std::string_view kCallback = "addChips";
    std::optional<double> totalpoints;  // applied when 0 or more
    double chips = 0;  // above 0 accepted, -1 refused for lack of points, else failed
};

// `chatLineRecord`.
struct ChatLineRecord {
    static constexpr std::string_view kCallback = "sendTXT";
    std::string username;
    std::string txt;
    double uid = 0;  // the sender's table id
};

// `thrownItemRecord` as it is received (ids are account ids).
struct ThrownItemRecord {
    static constexpr std::string_view kCallback = "bombUser";
    std::optional<double> who;   // target
    std::optional<double> from;  // thrower
    std::string tip = "bomb";    // "bomb" or "bow"; another kind plays nothing
};

// `jackpotWinRecord`: ids and names paired by index.
struct JackpotWinRecord {
    static constexpr std::string_view kCallback = "jackPotWin";
    struct Winner {
        double id = 0;     // table id
        std::string name;  // empty when the server sent fewer names than ids
    };
    std::vector<Winner> winners;
    double winValue = 0;
    double players = 0;  // number of winners
};

// The shown-cards list of `sendCards`; each item may be absent.
struct ShownCards {
    static constexpr std::string_view kCallback = "sendCards";
    struct Card {
        CardRecord card;
        std::string face;  // the face value as received, for the table log
    };
    std::optional<Card> first;
    std::optional<Card> second;
    std::optional<double> uid;  // the player's table id
    std::optional<std::string> username;
};

// `seatInfoRecord`: a line in the table log.
struct SeatInfoRecord {
    static constexpr std::string_view kCallback = "infoLoc";
    std::string username;
    std::string loc;  // shown unchanged (a number is written as its text)
};

// `discon`: a player lost his connection during the hand.
struct Discon {
    static constexpr std::string_view kCallback = "discon";
    std::string username;
};

// `creditsInfoRecord`: stored, never shown.
struct CreditsInfoRecord {
    static constexpr std::string_view kCallback = "updateCredits";
    std::optional<double> cr;
    std::optional<std::string> explained;
};

// Callbacks without arguments.
struct CancelStart { static constexpr std::string_view kCallback = "cancelStart"; };
struct JocStarted { static constexpr std::string_view kCallback = "jocStarted"; };
struct TrownOut { static constexpr std::string_view kCallback = "trownOut"; };
struct AruncaAfara { static constexpr std::string_view kCallback = "aruncaAfara"; };
struct NotReadyOut { static constexpr std::string_view kCallback = "notReadyOut"; };
struct PingReceived { static constexpr std::string_view kCallback = "pingReceived"; };

// A callback that must exist on `ncObj` and does nothing visible; its arguments are not read.
struct IgnoredCallback {
    std::string_view name;  // one of ignoredTableCallbacks()
};

using TableCallback =
    std::variant<TableStateRecord, RestartRecord, CountdownRecord, CancelStart, JocStarted, HandStartRecord,
                 TurnRecord, BettingRoundRecord, HandResultRecord, TrownOut, AruncaAfara, NotReadyOut,
                 ChipsReplyRecord, ChatLineRecord, ThrownItemRecord, JackpotWinRecord, ShownCards, SeatInfoRecord,
                 Discon, CreditsInfoRecord, PingReceived, IgnoredCallback>;

// The callback name of a decoded record.
std::string_view callbackName(const TableCallback& callback);

}  // namespace table::protocol
