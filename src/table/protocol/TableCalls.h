// The calls the client makes on the table connection: one builder per call, giving the call
// name and its argument list in the server's order, ready for the connection's call(). The
// client makes no calls on the tournament connection.
#pragma once

#include <string>
#include <string_view>

#include "platform/Value.h"
#include "table/protocol/CardRecord.h"

namespace table::protocol {

struct TableCall {
    std::string name;
    platform::ValueArray args;
};

// The player's betting actions and their words on the wire.
enum class BetAction { Fold, Check, Call, Bet, Raise };
std::string_view actionWord(BetAction action);  // "FOLD", "CHECK", "CALL", "BET", "RAISE"

// The kinds of thrown item.
enum class ThrownKind { Bomb, Bow };
std::string_view thrownKindWord(ThrownKind kind);  // "bomb", "bow"

// The most characters of one chat line sent.
inline constexpr std::size_t kChatSendCharacters = 200;

// changeTurn(own table id, action word, amount): the amount is cut to a whole number and is 0
// for FOLD and CHECK (and for an amount that is no finite number).
TableCall changeTurnCall(double uid, BetAction action, double amount);
// gataFunc(own table id, 1 to become ready or 0): the paced ready toggle.
TableCall gataFuncCall(double uid, bool ready);
// addChips(the buy-in amount as the buy-in bar shows it, own table id).
TableCall addChipsCall(std::string amountText, double uid);
// sendCards([card 1, card 2, own table id, own user name]): one list, the cards' nr carrying
// their face text.
TableCall sendCardsCall(const CardRecord& first, const CardRecord& second, double uid, std::string username);
// bombUser({who, from, tip, pr}): target and thrower are account ids, pr the price.
TableCall bombUserCall(double who, double from, ThrownKind kind, double price);
// The price of a thrown item: itemBombPrice percent of maxCRED, to the nearest whole number
// (halves up).
double thrownItemPrice(double itemBombPrice, double maxCRED);
// sendTXT(text cut to 200 characters, own table id, own user name).
TableCall sendTXTCall(std::string_view text, double uid, std::string username);
// muteUser(account id of the blocked or reported player, own table id).
TableCall muteUserCall(double accountId, double uid);
// plec(own table id): leaving the table.
TableCall plecCall(double uid);
// pingFromClient(own table id): the keep-alive.
TableCall pingFromClientCall(double uid);
// haiafara(): the end of the tournament hours.
TableCall haiafaraCall();

// The first `count` characters (UTF-8 code points) of a text; a broken sequence counts as one.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace table::protocol
