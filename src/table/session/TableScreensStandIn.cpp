/*
 * Puts plain windows into the table screen's slots and switches their visibility.
 * `openTableScreen` leaves its window hidden until `showTableScreen`; the show and hide calls do
 * nothing while their slot is empty, and `removeTableWindows` clears all three slots.
 */
#include "table/session/TableScreensStandIn.h"

#include "app/Scene.h"
#include "table/screen/TableScreen.h"

namespace table {

void TableScreensStandIn::openTableScreen(bool) {
    auto window = kit_.open(screen_.tableWin, std::make_shared<app::Window>(kit_), false);
    window->setVisible(false);
}

bool TableScreensStandIn::tableScreenShown() const { return screen_.tableWin.shown(); }

void TableScreensStandIn::showTableScreen(bool) {
    if (screen_.tableWin) screen_.tableWin->setVisible(true);
}

void TableScreensStandIn::hideTableScreen() {
    if (screen_.tableWin) screen_.tableWin->setVisible(false);
}

bool TableScreensStandIn::handViewExists() const { return screen_.joc.shown(); }

void TableScreensStandIn::setHandViewVisible(bool visible) {
    if (screen_.joc) screen_.joc->setVisible(visible);
}

void TableScreensStandIn::addStartingWin(const std::string& first, const std::string& second) {
    if (!tableScreenShown()) return;
    kit_.open(screen_.startingWin, std::make_shared<app::Window>(kit_), false);
    // An empty second line adds no line break; without a table screen the earlier text is left as
    // it was.
    startingText = first + (second.empty() ? "" : "\n" + second);
}

void TableScreensStandIn::removeTableWindows() {
    screen_.joc.remove();
    screen_.startingWin.remove();
    screen_.tableWin.remove();
}

}  // namespace table
