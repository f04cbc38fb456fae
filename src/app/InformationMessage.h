// `informationMessage`: the eight parts of a server notice (text, id, the two button actions,
// whether it may be closed, the two labels, a table code), what a button's action value means,
// the table code of the join action, and the list of remembered ids `informationID` that keeps
// a dismissed message hidden for good. A message without an id is never remembered, and
// never counts as remembered: remembering the empty id would hide every later message
// without one.
#pragma once

#include <optional>
#include <string>

#include "platform/Value.h"

namespace app {

struct informationMessage {
    platform::Value text;           // showInformation
    platform::Value id;             // showInformationId
    platform::Value link1, link2;   // showInformationLink1/2: the button actions
    platform::Value closePossible;  // showInformationClosePossible: 1 shows the close button
    platform::Value text1, text2;   // showInformationText1/2: labels; 0 hides the button
    platform::Value code;           // showInformationCode: the table of action 2

    // The eight values in the order addInformationWin takes them.
    static informationMessage fromArgs(const platform::Value& args);
    platform::Value toArgs() const;
};

// The text the client shows while the servers cannot be reached (on the status line and in
// the fixed information message).
inline constexpr const char* kNoServersText = "Cannot access servers. Please check you internet connection.";
// The fixed message of the start action while the servers cannot be reached: one button
// ("OK") that restarts the start-up exchange.
informationMessage cannotAccessServersMessage();
inline constexpr double kCannotAccessServersId = 9595959;

enum class ButtonAction {
    Close,            // 0
    Remember,         // 1: remember the id and close
    RememberAndJoin,  // 2: remember the id, join the table of the code and close
    Restart,          // 3: restart the start-up exchange, then close
    Link,             // anything else: open "https://" + the value; the window stays
};

ButtonAction buttonAction(const platform::Value& action);
// Label 0 (loosely: "0" too) hides its button.
bool buttonHidden(const platform::Value& label);
// The address a link action opens.
std::string linkAddress(const platform::Value& action);

// The table code of action 2: characters 1-2 the room, characters 3-9 the table, both read
// as whole numbers (leading zeros allowed): "0300012" is room 3, table 12.
struct TableCode {
    int room = 0;
    int table = 0;
};
std::optional<TableCode> parseTableCode(const platform::Value& code);

// A usable id: neither absent nor empty text.
bool hasMessageId(const platform::Value& id);
// True when the list holds the id (loose comparison: "12" and 12 are one id).
bool isRemembered(const platform::Value& informationID, const platform::Value& id);
// Appends the id unless it is missing or already held; true when the list changed.
bool rememberId(platform::Value& informationID, const platform::Value& id);

}  // namespace app
