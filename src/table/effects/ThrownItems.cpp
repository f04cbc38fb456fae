/*
 * Prices a throw, sends it to the server, and turns a throw that came back into an effect on the
 * table. Both public ways to play one end in play() and differ only in where the random numbers
 * come from: a generator made here or one handed in. Sending a throw plays nothing by itself.
 */
#include "table/effects/ThrownItems.h"

#include <random>

#include "table/connection/TableConnection.h"
#include "table/effects/BombEffect.h"
#include "table/effects/BowEffect.h"

namespace table::effects {

namespace {

RandomFraction freshRandom() {
    // Held by shared pointer, so copies of the function draw on one sequence instead of each
    // repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// The panel's spot: 0 to 7 for `u0` to `u7`, kOwnPanel for `u`.
int spotOf(const TableWindow& table, const seats::SeatPanel& panel) {
    for (int spot = 0; spot < TableWindow::kOtherSeats; ++spot)
        if (table.panel(spot).get() == &panel) return spot;
    // A panel that is none of the other seats counts as the own one.
    return kOwnPanel;
}

void play(TableWindow& table, const std::string& kind, seats::SeatPanel& target, seats::SeatPanel& thrower,
          const RandomFraction& random) {
    if (kind == "bomb") {
        auto bomb = BombEffect::create(table.kit(), random);
        table.blows->addChild(bomb);
        bomb->breakIt(panelHandle(target), panelHandle(thrower));
    } else if (kind == "bow") {
        auto bow = BowEffect::create(table.kit());
        table.blows->addChild(bow);
        bow->breakIt(panelHandle(target), spotOf(table, target), panelHandle(thrower), spotOf(table, thrower));
    }
}

}  // namespace

double itemPrice(const app::SceneState& state) {
    return protocol::thrownItemPrice(state.balances.itemBombPrice, state.table.maxCRED);
}

bool bombUser(TableConnection& mnc, double who, protocol::ThrownKind kind) {
    if (!mnc.connected()) return false;
    // True means only that the throw was handed to the connection, not that the server took it.
    mnc.sendBombUser(who, kind);
    return true;
}

void playThrownItem(TableWindow& table, const std::string& kind, seats::SeatPanel& target, seats::SeatPanel& thrower) {
    // Seeded at the first throw played and shared by the later ones.
    static const RandomFraction random = freshRandom();
    play(table, kind, target, thrower, random);
}

ThrownItemPlayer thrownItemPlayer(RandomFraction random) {
    return [random = std::move(random)](TableWindow& table, const std::string& kind, seats::SeatPanel& target,
                                        seats::SeatPanel& thrower) { play(table, kind, target, thrower, random); };
}

}  // namespace table::effects
