// `winnotice`: the popup that announces a won amount (daily and extra bonus, wheel prize,
// jackpot). It drops in, counts the amount up from 0 (`calc` on slot 3 every 100 ms, with the
// coin sound), and goes away on OK (`b1f`) or after 30 s (`hidethis` on slot 2). The scene
// holds the shown notice in `wn`; show() is the opening sequence every opener uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/PrizeCountUp.h"
#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"

namespace app {

class WinNotice;
using WinNoticePtr = std::shared_ptr<WinNotice>;

class WinNotice : public Window {
public:
    // Held in the scene's `wn`; the closing of all windows leaves it alone.
    static constexpr WindowRules kRules{.field = "wn"};
    static constexpr int kHideSlot = 2;
    static constexpr int kCountSlot = 3;
    static constexpr double kHideAfterMs = 30000;
    static constexpr double kCountStepMs = 100;

    static WinNoticePtr create(WindowKit& kit);
    // The opening sequence: a shown `wn` is removed; a new notice goes into `wn`, is attached
    // to the scene and dropped in; it gets the amount, the sound setting and the text, slots 2
    // and 3 start afresh, and the back button stays above it.
    static WinNoticePtr show(WindowKit& kit, double amount, const std::string& text);

    void calc();
    void b1f();
    void hidethis();

    platform::TextFieldPtr txt, t4;
    notices::NoticeButtonPtr b1;
    double numberu = 0, numberu2 = 0;
    bool sndAllow = true;
    double textSize() const { return count_ ? count_->size : PrizeCountUp::kStartSize; }

    // The names of its slot timers and of its button: calc, hidethis, b1f.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit WinNotice(WindowKit& kit) : Window(kit) {}
    void build() override;
    void stopSlot(int slot);

    std::optional<PrizeCountUp> count_;
};

}  // namespace app
