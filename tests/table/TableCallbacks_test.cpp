// The door of the table connection: each callback's good record decodes to its typed fields,
// the forms a correct server may use are taken, and what cannot be right is refused with the
// fault and the place it sits.
#include <gtest/gtest.h>

#include <cmath>

#include "table/support/ProtocolSamples.h"
#include "table/protocol/FieldRules.h"
#include "table/protocol/TableCallbacks.h"

namespace table::protocol {
namespace {

using platform::Value;
using samples::card;

// Decodes a call and takes out the expected record type. GoogleTest's ASSERT macros need a
// function returning void, so a failure is noted with ADD_FAILURE and a default Record is
// returned: the test goes on and later checks may fail as well. Record therefore needs a default
// constructor.
template <typename Record>
Record decodeAs(std::string_view name, const Value& args) {
    Checked<TableCallback> decoded = decodeTableCallback(name, args);
    // The two failures are told apart: a refused call reports its error, while a call decoded to a
    // different type of the variant reports only that.
    if (!decoded) ADD_FAILURE() << name << ": " << decoded.error().describe();
    else if (!std::holds_alternative<Record>(decoded.value())) ADD_FAILURE() << name << ": another record";
    else return std::get<Record>(decoded.value());
    return Record{};
}

// Takes the record by value and returns it changed, so calls can be nested to alter several keys
// of one sample.
Value with(Value record, const std::string& key, Value value) {
    record.set(key, std::move(value));
    return record;
}

// Removes the key altogether, which the tests keep apart from setting it to null.
Value without(Value record, std::string_view key) {
    record.erase(key);
    return record;
}

// Wraps a record as the argument list of a call with one argument, the usual form of a callback.
Value one(Value record) { return Value::array({std::move(record)}); }

TEST(TableCallbacks, EveryCallbackDecodesItsGoodRecordUnderItsOwnName) {
    std::vector<samples::Call> calls = samples::goodTableCalls();
    // The samples must match the list of names in number and order, so a callback added without a
    // sample fails here. The check also comes before the loop because both lists are read with the
    // same index.
    ASSERT_EQ(calls.size(), tableCallbackNames().size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, tableCallbackNames()[i]);
        Checked<TableCallback> decoded = decodeTableCallback(calls[i].name, calls[i].args);
        ASSERT_TRUE(decoded.ok()) << calls[i].name << ": " << decoded.error().describe();
        // Goes back from the decoded record to the name, so a record filed under another
        // callback's name would show up.
        EXPECT_EQ(callbackName(decoded.value()), calls[i].name);
    }
}

TEST(TableCallbacks, TableStateAndRestartKeepTheLimitsIdsAndCards) {
    auto init = decodeAs<TableStateRecord>("init", one(samples::tableState()));
    EXPECT_EQ(init.multiplu, 10);
    EXPECT_FALSE(init.gameStatus);
    EXPECT_EQ(init.minCRED, 200);
    EXPECT_EQ(init.maxCRED, 2000);
    EXPECT_EQ(init.smallBLIND, 5);
    EXPECT_EQ(init.bigBLIND, 10);
    EXPECT_EQ(init.uid, 7);
    EXPECT_TRUE(init.cards.empty());

    // inJoc and cards have to change together: with inJoc at 1 and no cards the record is refused,
    // as the table of bad calls shows.
    Value running = with(with(with(samples::tableState(), "inJoc", 1), "gameStatus", 1),
                         "cards", Value::array({card(12, 2), card(3, 1)}));
    // Two changes in one: exCredits is removed to show its default of 0, and three flop cards are
    // added.
    running = with(without(running, "exCredits"), "flop", Value::array({card(5, 3), card(6, 3), card(7, 3)}));
    auto joined = decodeAs<TableStateRecord>("init", one(running));
    EXPECT_TRUE(joined.gameStatus) << "a flag may come as 1";
    EXPECT_EQ(joined.exCredits, 0) << "an absent floor is none";
    EXPECT_EQ(joined.cards, (std::vector<CardRecord>{{12, 2}, {3, 1}}));
    EXPECT_EQ(joined.flop.size(), 3u);

    auto again = decodeAs<RestartRecord>("reStart", one(samples::restart()));
    EXPECT_TRUE(again.gameStatus);
    EXPECT_EQ(again.uid, 7);
    EXPECT_EQ(again.puncteLaMasa, 640);
    // The restart record contains a whole hand start, read from the same flat record as its own
    // fields.
    EXPECT_EQ(again.hand.dealerId, 3);
    EXPECT_EQ(again.hand.carti[0], (CardRecord{14, 1}));
}

TEST(TableCallbacks, HandStartTurnAndRoundKeepWhatTheHandNeeds) {
    // Starts from a good hand and loosens it: a null blind, and a count of 12 to be kept as it is.
    Value start = with(with(samples::handStart(), "smallBLIND", Value::null()), "numarRamasiJucatori", 12);
    // Cards may mix texts and numbers: the face "A" becomes rank 14, and the text "3" becomes 3
    // for the second part of the card.
    start = with(start, "carti", Value::array({card("A", 1), card(10, "3")}));
    auto hand = decodeAs<HandStartRecord>("startJoc", one(start));
    EXPECT_FALSE(hand.smallBLIND.has_value()) << "null is absent";
    EXPECT_EQ(hand.bigBLIND, 10);
    EXPECT_EQ(hand.bigBLINDPot, 10);
    EXPECT_EQ(hand.moveTime, 20);
    EXPECT_EQ(hand.numarRamasiJucatori, 12);
    // A count that was not sent stays empty and is not taken as 0.
    EXPECT_FALSE(hand.numarTotalJucatori.has_value());
    EXPECT_EQ(hand.carti[0], (CardRecord{14, 1})) << "a face text is a rank";
    EXPECT_EQ(hand.carti[1], (CardRecord{10, 3}));
    EXPECT_EQ(hand.turnId, 7);
    EXPECT_EQ(hand.bigBlindId, 5);
    EXPECT_EQ(hand.smallBlindId, 4);

    // A turnId of -1 is a valid value and must pass through unchanged, while a missing moveTime
    // becomes 0.
    auto move = decodeAs<TurnRecord>("changeTurn", one(without(with(samples::turn(), "turnId", -1), "moveTime")));
    EXPECT_EQ(move.lastPlayerPot, 40);
    EXPECT_EQ(move.turnId, -1);
    EXPECT_EQ(move.toCallValue, 30);
    EXPECT_EQ(move.moveTime, 0) << "absent: the limits stay";
    EXPECT_EQ(move.act, "RAISE");

    auto round = decodeAs<BettingRoundRecord>("changeEtapa", one(samples::bettingRound()));
    EXPECT_EQ(round.potBet, 120);
    EXPECT_EQ(round.turnid, 4);
    EXPECT_EQ(round.lastAction, "CALL");
    EXPECT_EQ(round.lastActionPot, 40);
    EXPECT_EQ(round.flop, (std::vector<CardRecord>{{2, 4}, {13, 2}, {7, 1}}));
    // A round may come without a last action. Both keys then take plain defaults, an empty text
    // and 0, whereas a missing flop is an error.
    auto first = decodeAs<BettingRoundRecord>("changeEtapa", one(without(without(samples::bettingRound(), "lastAction"), "lastActionPot")));
    EXPECT_EQ(first.lastAction, "");
    EXPECT_EQ(first.lastActionPot, 0);
}

TEST(TableCallbacks, ResultWithAndWithoutShowdown) {
    // With showCardsAtEnd at 1, winPots, winHands and winCards are objects keyed by player id.
    auto shown = decodeAs<HandResultRecord>("showWinner", one(samples::showdown()));
    EXPECT_EQ(shown.potBet, 1200);
    EXPECT_EQ(shown.winners, (std::vector<double>{7, 4}));
    EXPECT_EQ(shown.showCardsAtEnd, 1);
    // Object keys arrive as text and are turned into numbers for the lookup. find() gives a
    // pointer, which must be checked before the next line reads through it.
    ASSERT_NE(shown.winPots.find(4), nullptr) << "the key \"4\" is the id 4";
    EXPECT_EQ(*shown.winPots.find(4), 400);
    EXPECT_EQ(*shown.winHands.find(7), "2 pair A/10 with K kicker");
    EXPECT_EQ((*shown.winCards.find(4))[1], (CardRecord{9, 4}));
    // An id with no entry gives a null pointer, not a pot of 0.
    EXPECT_EQ(shown.winPots.find(5), nullptr);
    EXPECT_EQ(shown.comision, 15);

    // With showCardsAtEnd at 0 the same key has another shape: winPots is one number and ends up
    // in winPot, and the map stays empty. winCards holds a text here to show that it is not read
    // in this case.
    Value folded = Value::object({{"potBet", 30}, {"winners", Value::array({4, 0})}, {"showCardsAtEnd", 0},
                                  {"winPots", 30}, {"winHands", Value::object()}, {"winCards", "unused"}});
    auto won = decodeAs<HandResultRecord>("showWinner", one(folded));
    EXPECT_EQ(won.winPot, 30);
    EXPECT_EQ(won.winners, (std::vector<double>{4, 0})) << "ids of 0 stay for the consumer to skip";
    EXPECT_TRUE(won.winPots.empty());
    EXPECT_EQ(won.comision, 0);
}

TEST(TableCallbacks, SmallRecordsOfTheTable) {
    // The value -1 is kept for the consumer to interpret. Only totalpoints may be left out; a
    // reply without chips is refused.
    auto chips = decodeAs<ChipsReplyRecord>("addChips", one(Value::object({{"chips", -1}})));
    EXPECT_FALSE(chips.totalpoints.has_value());
    EXPECT_EQ(chips.chips, -1);

    auto line = decodeAs<ChatLineRecord>("sendTXT", samples::goodTableArgs("sendTXT"));
    EXPECT_EQ(line.username, "ana");
    EXPECT_EQ(line.txt, "nice hand :)");
    EXPECT_EQ(line.uid, 4);

    // Only who is given. A missing from stays empty, while a missing tip gets the default "bomb".
    auto bomb = decodeAs<ThrownItemRecord>("bombUser", one(Value::object({{"who", 9001}})));
    EXPECT_EQ(bomb.who, 9001);
    EXPECT_FALSE(bomb.from.has_value());
    EXPECT_EQ(bomb.tip, "bomb") << "no tip counts as a bomb";
    // Here who is missing as well, and the record is still accepted.
    EXPECT_EQ(decodeAs<ThrownItemRecord>("bombUser", one(Value::object({{"tip", "cake"}}))).tip, "cake")
        << "another kind is kept; it plays nothing";

    // The ids decide how many winners there are, and names are matched to them by position: two
    // ids with one name give two winners, the second without a name.
    auto jackpot = decodeAs<JackpotWinRecord>(
        "jackPotWin", one(Value::object({{"ids", Value::array({7, 4})}, {"names", Value::array({"me"})},
                                         {"winValue", 50000}, {"players", 2}})));
    ASSERT_EQ(jackpot.winners.size(), 2u);
    EXPECT_EQ(jackpot.winners[0].id, 7);
    EXPECT_EQ(jackpot.winners[0].name, "me");
    EXPECT_EQ(jackpot.winners[1].name, "") << "a missing name is empty";
    EXPECT_EQ(jackpot.winValue, 50000);
    EXPECT_EQ(jackpot.players, 2);

    auto shown = decodeAs<ShownCards>("sendCards", samples::goodTableArgs("sendCards"));
    // Both cards are optional, so the test stops here before reading through an empty one.
    ASSERT_TRUE(shown.first && shown.second);
    EXPECT_EQ(shown.first->card, (CardRecord{13, 2}));
    // The face is kept beside the decoded card: the text "K" gives rank 13 but is still shown as
    // "K".
    EXPECT_EQ(shown.first->face, "K");
    EXPECT_EQ(shown.second->face, "10");
    EXPECT_EQ(shown.uid, 4);
    EXPECT_EQ(shown.username, "ana");
    // Position gives the meaning: a null in the first place leaves first empty, and the card after
    // it is still the second. The list may also end after the cards, which leaves uid and username
    // empty.
    auto partial = decodeAs<ShownCards>("sendCards", one(Value::array({Value::null(), card(13, 1)})));
    EXPECT_FALSE(partial.first.has_value());
    EXPECT_EQ(partial.second->face, "13") << "the face as received";
    EXPECT_FALSE(partial.uid.has_value());
    EXPECT_FALSE(partial.username.has_value());

    // loc is a text field, so the number 5 is turned into "5" and a text is kept as it came.
    EXPECT_EQ(decodeAs<SeatInfoRecord>("infoLoc", samples::goodTableArgs("infoLoc")).loc, "5") << "a number is shown as its text";
    EXPECT_EQ(decodeAs<SeatInfoRecord>("infoLoc", one(Value::object({{"username", "a"}, {"loc", "table 5"}}))).loc, "table 5");
    // This callback takes its name directly as the first argument, without a record around it.
    EXPECT_EQ(decodeAs<Discon>("discon", Value::array({"ana"})).username, "ana");

    // Either part may come alone: the amount without an explanation here, and the explanation
    // without an amount is not what gets refused below, only its length.
    auto credits = decodeAs<CreditsInfoRecord>("updateCredits", one(Value::object({{"cr", 77}})));
    EXPECT_EQ(credits.cr, 77);
    EXPECT_FALSE(credits.explained.has_value());
}

TEST(TableCallbacks, TheArgumentListMayBeLooseAndCarryMore) {
    // A single record instead of a list, extra arguments, extra keys and a typed object.
    Value typed = samples::turn();
    // A class name on the object and a key the decoder does not know must both be ignored, so a
    // server that sends more than is read still works.
    typed.mutableObject().className = "TurnVO";
    typed.set("somethingNew", Value::array({1, 2}));
    // The record is passed bare here, without the list around it, and has to decode as if it were
    // the first argument.
    EXPECT_EQ(decodeAs<TurnRecord>("changeTurn", typed).turnId, 7);
    EXPECT_EQ(decodeAs<TurnRecord>("changeTurn", Value::array({typed, "more", 3})).act, "RAISE");
    EXPECT_TRUE(decodeTableCallback("pingReceived", Value()).ok()) << "undefined is no arguments";
    // Arguments given to a callback that needs none are ignored.
    EXPECT_TRUE(decodeTableCallback("trownOut", Value::array({1, 2})).ok());
}

TEST(TableCallbacks, IgnoredCallbacksExistAndReadNothing) {
    // The names are spelled as the server sends them and compared in this order, so adding or
    // moving one has to be repeated here.
    const std::vector<std::string_view> expected{"updateInfo", "msgFromAdmin", "leftGame", "leftGame2",
                                                 "closeGame", "areAtu", "closeGamePiese", "cancelationDuble",
                                                 "parola", "updateCardDrawAway", "gettext", "nrpiese"};
    // Both sides are copied into vectors so that they can be compared whatever container the
    // function returns.
    ASSERT_EQ(std::vector<std::string_view>(ignoredTableCallbacks().begin(), ignoredTableCallbacks().end()), expected);
    for (std::string_view name : expected) {
        // A nested list, a text and a huge number would be refused by a callback that reads its
        // arguments. Passing them here shows that nothing is read.
        Checked<TableCallback> decoded = decodeTableCallback(name, Value::array({Value::array(), "x", 1e300}));
        ASSERT_TRUE(decoded.ok()) << name;
        ASSERT_TRUE(std::holds_alternative<IgnoredCallback>(decoded.value()));
        // The ignored callbacks share one record type, so the record has to carry the name itself.
        EXPECT_EQ(callbackName(decoded.value()), name);
    }
}

TEST(TableCallbacks, AnUnknownNameIsRefusedWithoutEchoingIt) {
    // The name holds a line break and markup. It comes from the other side of the connection, so
    // the error text must not repeat any of it where it might be logged or shown.
    Checked<TableCallback> decoded = decodeTableCallback("init2\n<b>", Value::array());
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().kind, ProtocolErrorKind::UnknownCallback);
    EXPECT_EQ(decoded.error().describe().find("init2"), std::string::npos);
    // The record is good, so only the capital letter in the name can be the reason for the
    // refusal.
    EXPECT_FALSE(decodeTableCallback("Init", Value::array({samples::tableState()})).ok()) << "names are exact";
}

// One call that must be refused, with the kind of fault and the place expected. In a path a dot
// leads to a field, [1] is the second item of a list, and {0} is the first entry of an object by
// position; " key" after it means that the entry's key is at fault and not its value.
struct BadCall {
    std::string name;
    Value args;
    ProtocolErrorKind kind;
    std::string path;
};

// Adds k0, k1 and so on to a good turn until it has exactly count keys. The loop watches the size
// of the record, so the sample's own keys count too; a count below that size returns the sample
// unchanged.
Value manyKeys(std::size_t count) {
    Value r = samples::turn();
    for (std::size_t i = 0; r.size() < count; ++i) r.set("k" + std::to_string(i), i);
    return r;
}

// Replaces only the cards of a good hand, so the refusal must come from them.
Value handWithCards(Value cards) { return with(samples::handStart(), "carti", std::move(cards)); }

TEST(TableCallbacks, RefusesWhatCannotBeRight) {
    using K = ProtocolErrorKind;
    // NaN compares false with any limit, so a check for "below the lowest or above the highest"
    // alone would let it pass. It needs its own row beside infinity.
    const Value nan = std::nan("");
    // A row spoils one thing in an otherwise good call where it can, so kind and path name that
    // fault. A list over its limit is TooLong, but a count that is merely not allowed is
    // OutOfRange: six flop cards against two. winPots is tested both ways round: a number is
    // refused when cards are shown, and an object when they are not. The rows built with a limit
    // plus 1 stay just past it if the limit changes.
    const BadCall cases[] = {
        {"init", Value::array(), K::MissingField, "init"},
        {"init", one(5), K::WrongType, "init"},
        {"init", one(without(samples::tableState(), "uid")), K::MissingField, "init.uid"},
        {"init", one(with(samples::tableState(), "uid", Value::null())), K::MissingField, "init.uid"},
        {"init", one(with(samples::tableState(), "gameStatus", "yes")), K::WrongType, "init.gameStatus"},
        {"init", one(with(samples::tableState(), "gameStatus", 2)), K::OutOfRange, "init.gameStatus"},
        {"init", one(with(samples::tableState(), "inJoc", 1)), K::OutOfRange, "init.cards"},
        {"init", one(with(samples::tableState(), "flop", Value::array({card(2, 1), card(3, 1), card(4, 1), card(5, 1), card(6, 1), card(7, 1)}))),
         K::TooLong, "init.flop"},
        {"init", one(with(samples::tableState(), "maxCRED", "2000")), K::WrongType, "init.maxCRED"},
        {"reStart", one(without(samples::restart(), "carti")), K::MissingField, "reStart.carti"},
        {"reStart", one(without(samples::restart(), "puncteLaMasa")), K::MissingField, "reStart.puncteLaMasa"},
        {"startJoc", one(handWithCards(Value::array({card(14, 1)}))), K::OutOfRange, "startJoc.carti"},
        {"startJoc", one(handWithCards(Value::array({card(14, 1), card(15, 1)}))), K::BadCard, "startJoc.carti[1].nr"},
        {"startJoc", one(handWithCards(Value::array({card(14, 0), card(2, 1)}))), K::BadCard, "startJoc.carti[0].cl"},
        {"startJoc", one(handWithCards(Value::array({card(2.5, 1), card(2, 1)}))), K::BadCard, "startJoc.carti[0].nr"},
        {"startJoc", one(handWithCards(Value::array({card("Z", 1), card(2, 1)}))), K::BadCard, "startJoc.carti[0].nr"},
        {"startJoc", one(handWithCards(Value::array({card(14, 1), 7}))), K::BadCard, "startJoc.carti[1]"},
        {"startJoc", one(handWithCards("AK")), K::WrongType, "startJoc.carti"},
        {"changeTurn", one(with(samples::turn(), "turnId", nan)), K::OutOfRange, "changeTurn.turnId"},
        {"changeTurn", one(with(samples::turn(), "turnId", HUGE_VAL)), K::OutOfRange, "changeTurn.turnId"},
        {"changeTurn", one(with(samples::turn(), "turnId", "3")), K::WrongType, "changeTurn.turnId"},
        {"changeTurn", one(with(samples::turn(), "lastPlayerPot", 1e300)), K::OutOfRange, "changeTurn.lastPlayerPot"},
        {"changeTurn", one(with(samples::turn(), "act", std::string(17, 'R'))), K::TooLong, "changeTurn.act"},
        {"changeTurn", one(manyKeys(kMaxRecordKeys + 1)), K::TooLong, "changeTurn"},
        {"changeEtapa", one(without(samples::bettingRound(), "flop")), K::MissingField, "changeEtapa.flop"},
        {"changeEtapa", one(with(samples::bettingRound(), "flop", Value::array({card(2, 1), card(3, 1)}))), K::OutOfRange, "changeEtapa.flop"},
        {"showWinner", one(with(samples::showdown(), "showCardsAtEnd", 2)), K::OutOfRange, "showWinner.showCardsAtEnd"},
        {"showWinner", one(with(samples::showdown(), "winners", Value(platform::ValueArray(33, Value(1))))), K::TooLong, "showWinner.winners"},
        {"showWinner", one(with(samples::showdown(), "winners", Value::array({7, "4"}))), K::WrongType, "showWinner.winners[1]"},
        {"showWinner", one(with(samples::showdown(), "winPots", 1200)), K::WrongType, "showWinner.winPots"},
        {"showWinner", one(with(samples::showdown(), "winPots", Value::object({{"seven", 800}}))), K::WrongType, "showWinner.winPots{0} key"},
        {"showWinner", one(with(samples::showdown(), "winHands", Value::object({{"7", std::string(kMaxHandTextBytes + 1, 'x')}}))),
         K::TooLong, "showWinner.winHands{0}"},
        {"showWinner", one(with(samples::showdown(), "winCards", Value::object({{"7", Value::array({card(2, 1)})}}))), K::OutOfRange, "showWinner.winCards{0}"},
        {"showWinner", one(with(with(samples::showdown(), "showCardsAtEnd", 0), "winPots", Value::object())), K::WrongType, "showWinner.winPots"},
        {"prepareStartV2", one(Value::object({{"thetime", -1}})), K::OutOfRange, "prepareStartV2.thetime"},
        {"addChips", one(Value::object({{"totalpoints", 5}})), K::MissingField, "addChips.chips"},
        {"sendTXT", one(Value::object({{"username", "a"}, {"txt", std::string(kMaxChatBytes + 1, 'x')}, {"uid", 4}})), K::TooLong, "sendTXT.txt"},
        {"sendTXT", one(Value::object({{"txt", "hi"}, {"uid", 4}})), K::MissingField, "sendTXT.username"},
        {"bombUser", one(Value::object({{"who", "9001"}})), K::WrongType, "bombUser.who"},
        {"jackPotWin", one(Value::object({{"ids", 7}, {"winValue", 1}, {"players", 1}})), K::WrongType, "jackPotWin.ids"},
        {"jackPotWin", one(Value::object({{"ids", Value::array({7})}, {"winValue", 1}, {"players", -1}})), K::OutOfRange, "jackPotWin.players"},
        {"sendCards", one(Value::object({{"nr", 2}})), K::WrongType, "sendCards"},
        {"sendCards", Value::array(), K::MissingField, "sendCards"},
        {"sendCards", one(Value::array({card(1, 1), card(2, 1)})), K::BadCard, "sendCards[0].nr"},
        {"sendCards", one(Value::array({card(2, 1), card(3, 1), "4"})), K::WrongType, "sendCards[2]"},
        {"infoLoc", one(Value::object({{"username", "a"}, {"loc", Value::array()}})), K::WrongType, "infoLoc.loc"},
        {"discon", Value::array({42}), K::WrongType, "discon.args[0]"},
        {"discon", Value::array(), K::MissingField, "discon.args[0]"},
        {"updateCredits", one(Value::object({{"explained", std::string(kMaxNoteBytes + 1, 'x')}})), K::TooLong, "updateCredits.explained"},
    };
    for (const BadCall& c : cases) {
        Checked<TableCallback> decoded = decodeTableCallback(c.name, c.args);
        // Stops at the first call that is accepted, because there is no error to read then. A
        // differing kind or path only marks the test as failed, and the remaining rows still run.
        ASSERT_FALSE(decoded.ok()) << c.name << " " << c.path;
        EXPECT_EQ(decoded.error().kind, c.kind) << decoded.error().describe();
        // The path is compared exactly, since the kind alone could match for a fault in another
        // field.
        EXPECT_EQ(decoded.error().path, c.path) << decoded.error().describe();
    }
}

}  // namespace
}  // namespace table::protocol
