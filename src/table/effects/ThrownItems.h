// Thrown items at the table: the player's throw `bombUser` with its price, and what the table
// screen's `blow` plays when the server sends a throw back: a bomb effect for "bomb", a bow
// effect for "bow", on the screen's `blows` layer, between the two panels.
#pragma once

#include <functional>
#include <string>

#include "app/SceneState.h"
#include "table/effects/BombThrow.h"
#include "table/protocol/TableCalls.h"
#include "table/screen/TableWindow.h"

namespace table {
class TableConnection;
}

namespace table::effects {

// The price of a thrown item at the player's table, in chips: `itemBombPrice` percent of the
// table's largest buy-in `maxCRED`, to the nearest whole chip (halves up).
double itemPrice(const app::SceneState& state);

// `bombUser`: throws an item at the player of account `who`, through the table connection. The
// server charges the price and sends the throw back to everyone at the table. Without a table
// connection that is up nothing is sent, and it answers false.
bool bombUser(TableConnection& mnc, double who, protocol::ThrownKind kind = protocol::ThrownKind::Bomb);

// What `blow` plays on the table screen for a kind of item, from the thrower's panel to the
// target's; any other kind plays nothing.
using ThrownItemPlayer =
    std::function<void(TableWindow& table, const std::string& kind, seats::SeatPanel& target, seats::SeatPanel& thrower)>;
void playThrownItem(TableWindow& table, const std::string& kind, seats::SeatPanel& target, seats::SeatPanel& thrower);
// The same with the random numbers of the effects handed in.
ThrownItemPlayer thrownItemPlayer(RandomFraction random);

}  // namespace table::effects
