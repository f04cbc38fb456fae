/*
 * Posts the account id and table code and returns at once; the outcome arrives later in a
 * callback, where only a failure without a successful status is passed on.
 */
#include "table/hand/PresenceUpdate.h"

#include "app/Scene.h"

namespace table {

// The letters keep the numbers apart: room 1, table 12 ends in "c1m12", room 11, table 2 in
// "c11m2".
std::string tableCode(std::string_view gameCode, double room, double table) {
    return std::string(gameCode) + "c" + platform::numberToText(room) + "m" + platform::numberToText(table);
}

void PresenceUpdate::send(const std::string& host) {
    const auto& s = kit_.state();
    const std::string code = tableCode(kit_.config().jocCod, s.table.cnr, s.table.numarMasa);
    std::weak_ptr<bool> alive = alive_;
    gateway_.postTo(host, kPath, {{"useru", s.identity.useru.toText()}, {"cod", code}},
                    [](const platform::FormData&) {},
                    [this, alive](const platform::GatewayError& failure) {
                        // A reply that came but is no form is the plain text the client ignores.
                        const bool answered = failure.status >= 200 && failure.status < 300;
                        // `alive` is tested before `kit_` is reached through `this`.
                        if (!answered && alive.lock()) kit_.links().startup().onIOError();
                    });
}

}  // namespace table
