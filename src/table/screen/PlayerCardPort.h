// The player card a tap on a seat opens, and the report of the chat, as the table asks for
// them; the lobby's people screens answer. The stand-in serves the table's own tests.
#pragma once

#include <string>

#include "platform/Value.h"

namespace table {

class PlayerCardPort {
public:
    virtual ~PlayerCardPort() = default;
    // `addPlayerInfo`: the card of the player of that name (the own name opens the own card).
    virtual void addPlayerInfo(const std::string& name) = 0;
    // `reportUser`: reports the chat of this table, naming the account and the user.
    virtual void reportUser(const platform::Value& accountId, const std::string& name) = 0;
};

class PlayerCardStandIn final : public PlayerCardPort {
public:
    void addPlayerInfo(const std::string& name) override;
    void reportUser(const platform::Value& accountId, const std::string& name) override;
};

}  // namespace table
