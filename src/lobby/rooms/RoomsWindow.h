// The rooms window `camereWINDOW`: the title `txt`, the four room buttons (faces `b1`-`b4`,
// the selected room's dimmed, tap areas `b1b`-`b4b`, labels `txtb1`-`txtb4`), the refusal line
// `infoTxt` and the room's table list `cambuts`. A tap on a room button (`b1clk`) opens that
// room when the balance is above the room's limit, or says which balance it needs. Drawn with
// the app's ui parts and theme on the 1088 x 640 design.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/windows/ScreenBackground.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/rooms/RoomsRules.h"
#include "lobby/rows/LobbyList.h"
#include "platform/display/TextField.h"

namespace lobby {

class RoomsWindow : public app::Window {
public:
    // Removed 15th when all windows close; a menu rebuilt while it shows stays hidden.
    static constexpr app::WindowRules kRules{.field = "camereWin", .closeOrder = 15, .role = app::WindowRole::RoomsLobby};
    // Where the table list rests when the window opens and on every lobby connection.
    static constexpr double kListY = 101.75;
    static constexpr double kDimmed = 0.4;

    // What the window asks of the rooms lobby.
    struct Actions {
        std::function<void(int room)> gotoRoom;
        std::function<void(const rows::TableRow&)> rulesNotice;
    };

    static std::shared_ptr<RoomsWindow> create(app::WindowKit& kit, Actions actions);

    // A tap on room button `room` (1 to 4).
    void b1clk(int room);
    // `add(camere)`: the limits from texts 2, 3 and 5, and the labels of the rooms `camere` holds.
    void add(const platform::Value& camere);
    // Every face at full opacity but room `room`'s.
    void dimRoom(int room);
    // A private table has no way in.
    void goPass() {}
    void setInfo(const std::string& text) { infoTxt->setText(text); }
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    std::array<platform::SpritePtr, kRoomCount> b;   // b1 .. b4
    std::array<platform::SpritePtr, kRoomCount> bb;  // b1b .. b4b
    std::array<platform::TextFieldPtr, kRoomCount> txtb;
    platform::TextFieldPtr txt, infoTxt;
    rows::LobbyListPtr cambuts;
    RoomLimits limits;

private:
    RoomsWindow(app::WindowKit& kit, Actions actions) : app::Window(kit), actions_(std::move(actions)) {}
    void build() override;
    void addBackground();
    void addRoomButtons();
    void addTableList();
    void setRoomLabel(int room, const std::string& text);

    Actions actions_;
    app::ScreenBackground background_;
};

}  // namespace lobby
