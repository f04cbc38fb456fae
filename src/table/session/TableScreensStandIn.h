// What the connection side asks of the table's windows, answered with plain windows in the
// table screen's slots until the table's own windows are built: the table screen and the
// starting overlay are empty windows, the own picture's address is only kept. The slots being
// real, the rest of the client (the back navigation, the closing of windows) sees a table.
#pragma once

#include <string>

#include "table/session/TableScreens.h"

namespace app {
class WindowKit;
}

namespace table {

class TableScreen;

class TableScreensStandIn final : public TableScreens {
public:
    TableScreensStandIn(app::WindowKit& kit, TableScreen& screen) : kit_(kit), screen_(screen) {}

    void openTableScreen(bool tournament) override;
    bool tableScreenShown() const override;
    void showTableScreen(bool dropIn) override;
    void hideTableScreen() override;
    void loadOwnPicture(const std::string& url) override { ownPicture = url; }
    bool handViewExists() const override;
    void setHandViewVisible(bool visible) override;
    void addStartingWin(const std::string& first, const std::string& second) override;
    void removeTableWindows() override;

    std::string ownPicture;
    std::string startingText;

private:
    app::WindowKit& kit_;
    TableScreen& screen_;
};

}  // namespace table
