// The blocked-players list `infoWindow` (scene field `infoWin`): its title `txt`, the list
// `info` (one line a name, each with its unblock link), the status line `status`, and the drawn
// `arrows` that scroll a list longer than its area. A link's number goes to the profile page,
// which unblocks that entry.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace lobby {

class BlockedListWindow : public app::Window {
public:
    // Removed 20th when all windows close.
    static constexpr app::WindowRules kRules{.field = "infoWin", .closeOrder = 20};

    // `unblock` gets the number of the entry whose link was pressed.
    static std::shared_ptr<BlockedListWindow> create(app::WindowKit& kit, std::function<void(int)> unblock);

    // The list's lines (HTML), shown from the top.
    void showList(const std::string& html);
    // Scrolls the list by one area's height, up (-1) or down (+1), within its ends.
    void scroll(int direction);

    void reArrangeItems(const app::ScreenOffsets& fit) override;

    platform::SpritePtr back, arrows, up, down;
    platform::TextFieldPtr txt, info, status;

private:
    BlockedListWindow(app::WindowKit& kit, std::function<void(int)> unblock)
        : app::Window(kit), unblock_(std::move(unblock)) {}
    void build() override;
    void addArrows();
    platform::SpritePtr makeArrow(const std::string& name, int direction);
    void onLink(const std::string& link);
    // The arrows show while the list is longer than its area.
    void showArrows();

    std::function<void(int)> unblock_;
    platform::ShapePtr areaMask_;
    double offset_ = 0;
};

}  // namespace lobby
