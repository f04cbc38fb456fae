// The tournaments window `turneeWIN`: the title `txt`, the server's current time `txt2` and
// the tournaments list `cambuts`, whose tap on a row opens that tournament's details.
// `refreshNeeded` says that the list is to be fetched again when the details close. Drawn
// with the app's ui parts and theme on the 1088 x 640 design.
#pragma once

#include <memory>

#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/rows/LobbyList.h"
#include "lobby/tournaments/ScreenFrame.h"
#include "platform/display/TextField.h"

namespace lobby {

class TournamentsWindow : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "turnee", .closeOrder = 17};
    // Where the list rests when the window opens.
    static constexpr double kListY = 103;

    static std::shared_ptr<TournamentsWindow> create(app::WindowKit& kit, rows::LobbyList::DetailsAction openDetails);

    void reArrangeItems(const app::ScreenOffsets& fit) override;

    bool refreshNeeded = false;
    platform::TextFieldPtr txt, txt2;
    rows::LobbyListPtr cambuts;

private:
    TournamentsWindow(app::WindowKit& kit, rows::LobbyList::DetailsAction openDetails)
        : app::Window(kit), openDetails_(std::move(openDetails)) {}
    void build() override;
    void addList();

    rows::LobbyList::DetailsAction openDetails_;
    tournaments::ScreenFrame frame_;
};

}  // namespace lobby
