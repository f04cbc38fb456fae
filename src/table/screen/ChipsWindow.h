// `chipsWINDOW`: the buy-in window over a dimmed back `back`: the title and status line `txt`,
// the smallest and largest amounts `txt2` and `txt3`, the slider `barWin` between them, the
// continue button `b1` and the close button `b2` (each with its label `txt`). It keeps the
// bounds of this opening; what its buttons do is its host's.
#pragma once

#include <memory>

#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "table/screen/BarWindow.h"
#include "table/screen/BuyInBounds.h"

namespace table {

class BuyInHost {
public:
    virtual ~BuyInHost() = default;
    // Continue with the amount as the slider shows it.
    virtual void continueBuyIn(const std::string& amount) = 0;
    virtual void closeBuyIn() = 0;
};

class ChipsWindow : public app::Window {
public:
    static std::shared_ptr<ChipsWindow> create(app::WindowKit& kit, BuyInHost& host);

    // The labels, then the bounds of this opening from the table's limits and the seat.
    void initWindow(const BuyInLimits& limits);
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    platform::SpritePtr back;
    platform::TextFieldPtr txt, txt2, txt3;
    app::notices::NoticeButtonPtr b1, b2;
    std::shared_ptr<BarWindow> barWin;
    double minCRED = 0, maxCRED = 0, aducChips = 0;

private:
    ChipsWindow(app::WindowKit& kit, BuyInHost& host) : app::Window(kit), host_(host) {}
    void build() override;

    BuyInHost& host_;
};

}  // namespace table
