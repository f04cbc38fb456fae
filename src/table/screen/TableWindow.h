// `tableWINDOW`: the window of one poker table in the 1088 x 640 design: the table drawn once,
// the own seat panel `u` and the eight other panels `u0` to `u7` around it, the ready button
// `rdy`, the add-chips button `addChipsBut`, the chat button `chat_but`, the seven-line
// information log `TXT`, the jackpot badge `jackPOT` (made by the jackpot sync) and the layer
// thrown items play on. What its buttons and seats do is its host's: the window only draws and
// reports the taps.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/Geometry.h"
#include "table/screen/JackPotBadge.h"
#include "table/seats/SeatPanel.h"

namespace table {

// What the table screen's buttons and seats ask for.
class TableWindowHost {
public:
    virtual ~TableWindowHost() = default;
    virtual void rdyf() = 0;
    virtual void chatf() = 0;
    virtual void addChipsWin() = 0;
    virtual void showJackPotInfo() = 0;
    // A tap on a seat panel (the own one included).
    virtual void seatClicked(const seats::SeatPanel& panel) = 0;
};

// The log's time prefix: "[" hour (0 to 23, no leading zero) ":" two-digit minute "] ".
std::string logTimePrefix(int hour, int minute);

class TableWindow : public app::Window {
public:
    static constexpr int kOtherSeats = 8;
    static constexpr int kOwnSeat = 8;  // the own panel's bet spot
    static constexpr std::size_t kLogLines = 7;
    static constexpr double kConsoleTop = 468;
    static constexpr double kOthersAlpha = 0.4;

    static std::shared_ptr<TableWindow> create(app::WindowKit& kit, TableWindowHost& host, platform::PictureLoader* pictures);

    // Where the panel of a spot sits (0 to 7 the other seats, 8 the own seat).
    static platform::Point seatPlace(int spot);

    // `addTXT`: one log entry with the time prefix; the eighth drops the oldest. Entries are
    // formatted text: whoever writes player text into them escapes it first.
    void addTXT(const std::string& text);
    // The log as shown, one entry a line.
    const std::deque<std::string>& entries() const { return TXTArray; }

    // The panel of a spot: `u0` to `u7` for 0 to 7, the own panel `u` for 8.
    const seats::SeatPanelPtr& panel(int spot) const { return spot == kOwnSeat ? u : others_[static_cast<std::size_t>(spot)]; }
    // The jackpot badge, made on first use.
    const std::shared_ptr<JackPotBadge>& jackpotBadge();

    seats::SeatPanelPtr u;
    app::notices::NoticeButtonPtr rdy, addChipsBut, chat_but;
    platform::TextFieldPtr TXT, titlu, infoText;
    std::deque<std::string> TXTArray;
    std::shared_ptr<JackPotBadge> jackPOT;
    // The layer thrown items play on, above the seats.
    platform::SpritePtr blows;

private:
    TableWindow(app::WindowKit& kit, TableWindowHost& host, platform::PictureLoader* pictures);
    void build() override;
    void addSeats();
    void addButtons();
    void addLog();

    TableWindowHost& host_;
    platform::PictureLoader* pictures_;
    std::array<seats::SeatPanelPtr, kOtherSeats> others_;
    platform::SpritePtr seats_;  // the nine panels, in drawing order
};

}  // namespace table
