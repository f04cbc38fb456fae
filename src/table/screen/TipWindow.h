// `tip`: the jackpot information popup of the table screen, dropped in under the badge. It
// tells what the jackpot pays for, in the texts of the start-up reply, and goes away by itself
// after 9 s or at once on its cross `xbut`, sliding out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "table/protocol/SharedSlots.h"
#include "table/connection/TimerSlot.h"

namespace table {

// Text 242 + outcome + text 251 + the jackpot hand (its phrases in the player's language) +
// texts 243 and 244, joined by blanks. The outcome is "win" or "lose" by the jackpot's `tip`
// ("castigi", "pierzi" in Romanian), and empty for any other `tip`.
std::string jackpotInfoText(const protocol::JackpotState& jackpot, const std::vector<std::string>& langs,
                            const std::string& limba);

class TipWindow : public app::Window {
public:
    static constexpr double kShownMs = 9000;

    static std::shared_ptr<TipWindow> create(app::WindowKit& kit, const std::string& text);

    platform::TextFieldPtr txt;
    app::notices::CloseButtonPtr xbut;

private:
    TipWindow(app::WindowKit& kit);
    void build() override;
    void goAway();

    TimerSlot timer_;
};

}  // namespace table
