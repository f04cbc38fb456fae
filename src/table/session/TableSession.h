// The table's side of the app frame's links (app::TableLink): joining a table, the stop of the
// shared retry timer, the table defaults of the scene's second frame script, and the main
// menu's return-to-table prompt (back to the last table, or the last hand marked as ended so
// the prompt does not come back).
#pragma once

#include <string>

#include "app/ClientLinks.h"

namespace app {
class Scene;
}

namespace table {

class TableConnection;

class TableSession final : public app::TableLink {
public:
    TableSession(app::Scene& scene, TableConnection& connection) : scene_(scene), connection_(connection) {}

    void gotoTable(double table, const std::string& password, bool direct) override;
    void stopReconnectInterval() override;
    // The client objects are made with their connections; this sets the table's defaults.
    void buildTableCallbacks() override;
    void returnToLastTable() override;
    void lastGameEndedFunc() override;

private:
    app::Scene& scene_;
    TableConnection& connection_;
};

}  // namespace table
