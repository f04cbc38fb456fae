/*
 * Stands in for the player card by reporting each call as not built, ignoring its arguments.
 */
#include "table/screen/PlayerCardPort.h"

#include "app/NamedCall.h"

namespace table {

void PlayerCardStandIn::addPlayerInfo(const std::string&) { app::reportNotBuilt("addPlayerInfo"); }
void PlayerCardStandIn::reportUser(const platform::Value&, const std::string&) { app::reportNotBuilt("reportUser"); }

}  // namespace table
