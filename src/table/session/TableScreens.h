// What joining a table, its reconnection and tournament play ask of the table's windows (the
// table screen `tableWin`, its own seat panel, the hand view `joc` and the starting overlay
// `startingWin`), so the connection side does not depend on how those windows are built. The
// table's windows implement it; the composition hands it to the connection side.
#pragma once

#include <string>

namespace table {

class TableScreens {
public:
    virtual ~TableScreens() = default;

    // A new table screen replaces the previous one: laid out, the add-chips button labelled
    // with text 264 and the ready button with text 37, the own ready mark hidden, and the
    // whole screen kept hidden until the server accepts the connection. In a tournament the
    // add-chips and ready buttons are hidden.
    virtual void openTableScreen(bool tournament) = 0;
    // The table screen is on the scene, visible or not (it stays hidden from the join until
    // the server accepts, and after a reconnection until the restart record is handled).
    virtual bool tableScreenShown() const = 0;
    // Shown once the server accepted; dropped in on a first connect.
    virtual void showTableScreen(bool dropIn) = 0;
    virtual void hideTableScreen() = 0;
    // The own seat panel's picture (an https address).
    virtual void loadOwnPicture(const std::string& url) = 0;

    virtual bool handViewExists() const = 0;
    virtual void setHandViewVisible(bool visible) = 0;
    // The starting overlay with its two lines of text (made when missing).
    virtual void addStartingWin(const std::string& first, const std::string& second) = 0;
    // The way out: the table screen and the hand view (through its own close) go.
    virtual void removeTableWindows() = 0;
};

}  // namespace table
