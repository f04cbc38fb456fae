/*
 * Turns a server notice into a struct and back, and decides what its button values and its id
 * mean. fromArgs and toArgs share the same eight positions, so a change to one needs the same
 * change in the other. The id helpers build on each other: rememberId asks isRemembered, which
 * asks hasMessageId about the id sought and about the list entries.
 */
#include "app/InformationMessage.h"

#include <cctype>
#include <cmath>

namespace app {

using platform::Value;

informationMessage informationMessage::fromArgs(const Value& args) {
    informationMessage m;
    m.text = args[0];
    m.id = args[1];
    m.link1 = args[2];
    m.link2 = args[3];
    m.closePossible = args[4];
    m.text1 = args[5];
    m.text2 = args[6];
    m.code = args[7];
    return m;
}

Value informationMessage::toArgs() const {
    return Value::array({text, id, link1, link2, closePossible, text1, text2, code});
}

informationMessage cannotAccessServersMessage() {
    informationMessage m;
    m.text = kNoServersText;
    m.id = kCannotAccessServersId;
    m.link1 = 0;
    m.link2 = 3;
    m.closePossible = 0;
    m.text1 = 0;
    m.text2 = "OK";
    m.code = 0;
    return m;
}

ButtonAction buttonAction(const Value& action) {
    if (action.looseEquals(Value(0))) return ButtonAction::Close;
    if (action.looseEquals(Value(1))) return ButtonAction::Remember;
    if (action.looseEquals(Value(2))) return ButtonAction::RememberAndJoin;
    if (action.looseEquals(Value(3))) return ButtonAction::Restart;
    return ButtonAction::Link;
}

bool buttonHidden(const Value& label) { return label.looseEquals(Value(0)); }

std::string linkAddress(const Value& action) { return "https://" + action.toText(); }

namespace {
std::optional<int> wholeNumber(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    long long n = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + (c - '0');
        // Tested after each digit, so n leaves the loop long before long long could overflow, and
        // the cast to int fits. 1000000000 itself still passes.
        if (n > 1000000000) return std::nullopt;
    }
    return static_cast<int>(n);
}
}  // namespace

std::optional<TableCode> parseTableCode(const Value& code) {
    std::string s = code.toText();
    // Two characters for the room and at least one for the table. The table part takes up to seven
    // characters and drops the rest: "0512" gives room 5, table 12.
    if (s.size() < 3) return std::nullopt;
    auto room = wholeNumber(s.substr(0, 2));
    auto table = wholeNumber(s.substr(2, 7));
    if (!room || !table) return std::nullopt;
    return TableCode{*room, *table};
}

bool hasMessageId(const Value& id) {
    if (id.isNone()) return false;
    if (id.isString()) {
        for (char c : id.stringRef())
            if (!std::isspace(static_cast<unsigned char>(c))) return true;
        return false;
    }
    // NaN counts as no id, while the number 0 is a usable one. Booleans are refused below.
    if (id.isNumber()) return !std::isnan(id.numberOr(0));
    return id.isBool() ? false : true;
}

bool isRemembered(const Value& informationID, const Value& id) {
    if (!hasMessageId(id)) return false;
    for (const Value& entry : informationID.arrayRef())
        if (hasMessageId(entry) && entry.looseEquals(id)) return true;
    return false;
}

bool rememberId(Value& informationID, const Value& id) {
    if (!hasMessageId(id) || isRemembered(informationID, id)) return false;
    informationID.push(id);
    return true;
}

}  // namespace app
