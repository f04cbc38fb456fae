#include "lobby/tournaments/TournamentsWindow.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "lobby/rows/RowClips.h"
#include "lobby/rows/TableRowRules.h"

namespace lobby {

namespace theme = app::ui::theme;

namespace {

// The list in a well across the middle of the screen. Its parent is drawn 2.5 times its size
// and the list 0.61 times that, so that three rows fill the visible area and a fourth one
// stays out of it, as in the rooms window.
constexpr double kWellX = 174, kWellY = 96, kWellW = 740, kWellH = 444;
constexpr double kViewportScale = 2.5, kListScale = 0.61;
constexpr double kListScreenX = kWellX + 19, kListScreenY = kWellY + 14;

}  // namespace

std::shared_ptr<TournamentsWindow> TournamentsWindow::create(app::WindowKit& kit,
                                                             rows::LobbyList::DetailsAction openDetails) {
    return built(new TournamentsWindow(kit, std::move(openDetails)));
}

void TournamentsWindow::build() {
    setName("turnee");
    frame_.addTo(*this, true);
    txt = frame_.title;
    auto well = tournaments::makeWell(kWellX, kWellY, kWellW, kWellH);
    well->setName("listBack");
    addChild(well);
    addList();
    txt2 = app::ui::makeLabel("", kWellW, {.size = 20, .color = theme::kButtonTop, .bold = true,
                                           .align = platform::TextAlign::Center});
    txt2->setName("txt2");
    txt2->setPosition(kWellX, 28);
    frame_.bottomBar->addChild(txt2);
}

void TournamentsWindow::addList() {
    cambuts = rows::LobbyList::create(kit());
    cambuts->setScale(kListScale);
    // Tournament rows stand left of the list's origin; the list is moved so they start at
    // the viewport's left edge.
    cambuts->setX(-rows::kTournamentRowX * kListScale);
    cambuts->setY(kListY);
    auto viewport = rows::LobbyList::makeViewport(cambuts, rows::kRowWidth * kListScale, kListY);
    viewport->setScale(kViewportScale);
    viewport->setPosition(kListScreenX, kListScreenY - kListY * kViewportScale);
    addChild(viewport);
    std::weak_ptr<TournamentsWindow> weak = std::static_pointer_cast<TournamentsWindow>(self());
    cambuts->setDetailsAction([weak](const platform::Value& row) {
        if (auto me = weak.lock(); me && me->openDetails_) me->openDetails_(row);
    });
}

void TournamentsWindow::reArrangeItems(const app::ScreenOffsets& fit) { frame_.reArrangeItems(fit); }

}  // namespace lobby
