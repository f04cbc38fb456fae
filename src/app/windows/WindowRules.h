// How a window takes part in the rules that span the scene's windows, declared beside each
// window class as its `kRules`: the scene field it lives in, its place and manner in the
// closing of all windows, and, for the few windows other parts ask about without knowing
// their class, its role. (Its row in the back navigation, if it has one, is declared with its
// opener: see app/back/BackNavigation.h.)
#pragma once

#include <string_view>

namespace app {

enum class CloseBy {
    Remove,              // removed from its parent, field cleared
    OwnClose,            // the window's own close (kill), field cleared
    OwnCloseKeepsField,  // the window's own close; the field keeps referring to it
};

// What other parts ask about by what a window is: the back key keeps its platform meaning on
// the main menu, the open shop postpones the five-minute rule, the table screen, hand view and
// start countdown are left alone by the way back, the rooms lobby hides a rebuilt menu.
enum class WindowRole { None, MainMenu, Shop, TableScreen, HandView, StartCountdown, RoomsLobby };

struct WindowRules {
    std::string_view field;  // the scene field's name
    int closeOrder = 0;      // its place when all windows close (1 first); 0: left alone
    CloseBy closeBy = CloseBy::Remove;
    WindowRole role = WindowRole::None;
};

}  // namespace app
