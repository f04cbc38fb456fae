/*
 * Hands the app frame's table requests to the table connection and keeps the scene's last-game
 * fields in step with them.
 */
#include "table/session/TableSession.h"

#include "app/Scene.h"
#include "table/connection/TableConnection.h"

namespace table {

void TableSession::gotoTable(double table, const std::string& password, bool direct) {
    connection_.gotoTable(table, password, direct);
}

void TableSession::stopReconnectInterval() { connection_.stopReconnect(); }

void TableSession::buildTableCallbacks() { connection_.setTableDefaults(); }

void TableSession::returnToLastTable() {
    // Both scene fields are set before the join starts, so `gotoTable` runs with them in place.
    scene_.table.cnr = scene_.table.lastGameCnr;
    scene_.navigation.NEXT_STEP = "lamasa";
    connection_.gotoTable(scene_.table.lastGameTable, "", true);
}

void TableSession::lastGameEndedFunc() {
    scene_.flags.lastGameEnded = true;
    scene_.writeKey("lastGameEnded", true);
}

}  // namespace table
