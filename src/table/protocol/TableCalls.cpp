/*
 * Packs each player action into a TableCall, a name with positional arguments, and sends nothing
 * itself. The argument order is the contract with the server and differs between calls: changeTurn
 * starts with the table id, addChips ends with it.
 */
#include "table/protocol/TableCalls.h"

#include <cmath>

namespace table::protocol {

using platform::Value;

std::string_view actionWord(BetAction action) {
    switch (action) {
        case BetAction::Fold: return "FOLD";
        case BetAction::Check: return "CHECK";
        case BetAction::Call: return "CALL";
        case BetAction::Bet: return "BET";
        case BetAction::Raise: return "RAISE";
    }
    // Reached only by a value outside the enumeration, which then goes out as a fold.
    return "FOLD";
}

std::string_view thrownKindWord(ThrownKind kind) { return kind == ThrownKind::Bow ? "bow" : "bomb"; }

TableCall changeTurnCall(double uid, BetAction action, double amount) {
    // The finite test is needed because std::trunc hands NaN and infinity through unchanged. A
    // raise of 150.9 goes out as 150.
    bool carriesAmount = action != BetAction::Fold && action != BetAction::Check && std::isfinite(amount);
    double whole = carriesAmount ? std::trunc(amount) : 0;
    return {"changeTurn", {uid, std::string(actionWord(action)), whole}};
}

TableCall gataFuncCall(double uid, bool ready) { return {"gataFunc", {uid, ready ? 1 : 0}}; }

TableCall addChipsCall(std::string amountText, double uid) { return {"addChips", {std::move(amountText), uid}}; }

TableCall sendCardsCall(const CardRecord& first, const CardRecord& second, double uid, std::string username) {
    auto shown = [](const CardRecord& c) { return Value::object({{"nr", cardFaceText(c.nr)}, {"cl", c.cl}}); };
    return {"sendCards", {Value::array({shown(first), shown(second), uid, std::move(username)})}};
}

TableCall bombUserCall(double who, double from, ThrownKind kind, double price) {
    Value record = Value::object({{"who", who}, {"from", from}, {"tip", std::string(thrownKindWord(kind))}, {"pr", price}});
    return {"bombUser", {record}};
}

// Adding a half before the floor rounds halves up: 25 percent of 10 is 2.5, which becomes 3.
double thrownItemPrice(double itemBombPrice, double maxCRED) { return std::floor(itemBombPrice / 100 * maxCRED + 0.5); }

std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    // The first byte is taken whatever it is, so the loop moves on even from a stray continuation
    // byte. With a count of 1, a text starting with a two-byte letter yields 2 bytes.
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;  // the lead byte, then its continuation bytes
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(text.substr(0, at));
}

TableCall sendTXTCall(std::string_view text, double uid, std::string username) {
    return {"sendTXT", {firstCharacters(text, kChatSendCharacters), uid, std::move(username)}};
}

TableCall muteUserCall(double accountId, double uid) { return {"muteUser", {accountId, uid}}; }

TableCall plecCall(double uid) { return {"plec", {uid}}; }

TableCall pingFromClientCall(double uid) { return {"pingFromClient", {uid}}; }

TableCall haiafaraCall() { return {"haiafara", {}}; }

}  // namespace table::protocol
