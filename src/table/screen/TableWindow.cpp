/*
 * Lays out the table screen and forwards its taps to the host. Build adds the layers from back to
 * front: the drawn table, the log, the seats, the buttons and last the empty layer for blows, and
 * later additions rely on that order. Seats are made in one loop, with the own panel kept apart
 * from the others. The log is independent of this: each new line is stamped, stored and the whole
 * field written again.
 */
#include "table/screen/TableWindow.h"

#include <ctime>

#include "app/ui/Label.h"
#include "app/windows/WindowKit.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"
#include "table/view/TableDrawing.h"

namespace table {

namespace look = view::look;

namespace {

// The panels' places, by spot: around the table from the seat after the own one, clockwise up
// the left side and down the right; the own panel at the bottom in the middle.
constexpr std::array<platform::Point, 9> kSeatPlaces{{
    {322, 336}, {150, 330}, {100, 166}, {100, 34}, {868, 34}, {868, 166}, {818, 330}, {646, 336}, {484, 344},
}};

constexpr double kLogX = 12, kLogY = 476, kLogWidth = 452, kLogHeight = 156;
// The buttons end at 584 + 48 = 632, the same height as the log's lower edge at 476 + 156.
constexpr double kButtonY = 584, kButtonHeight = 48;

// The chat button's face: a speech bubble instead of a text.
void drawChatIcon(platform::Graphics& g, double cx, double cy) {
    g.lineStyle(2, 0x2A1A00);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(cx - 16, cy - 12, 32, 20, 10);
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.moveTo(cx - 8, cy + 7);
    g.lineTo(cx - 12, cy + 14);
    g.lineTo(cx - 2, cy + 8);
    g.endFill();
    // Without the line style the three dots are plain fills; otherwise each would get the bubble's
    // outline.
    g.clearLineStyle();
    for (double dx : {-8.0, 0.0, 8.0}) {
        g.beginFill(0x2A1A00);
        g.drawCircle(cx + dx, cy - 2, 2);
        g.endFill();
    }
}

}  // namespace

std::string logTimePrefix(int hour, int minute) {
    // The minute is padded to two digits and the hour is not: 9 and 5 give "[9:05] ".
    return "[" + std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) + "] ";
}

std::shared_ptr<TableWindow> TableWindow::create(app::WindowKit& kit, TableWindowHost& host,
                                                 platform::PictureLoader* pictures) {
    return built(new TableWindow(kit, host, pictures));
}

TableWindow::TableWindow(app::WindowKit& kit, TableWindowHost& host, platform::PictureLoader* pictures)
    : app::Window(kit), host_(host), pictures_(pictures) {}

platform::Point TableWindow::seatPlace(int spot) {
    // A spot out of range falls back to the own seat's place, so the lookup below stays inside the
    // array.
    if (spot < 0 || spot > kOwnSeat) spot = kOwnSeat;
    return kSeatPlaces[static_cast<std::size_t>(spot)];
}

void TableWindow::build() {
    setName("tableWin");
    auto back = std::make_shared<platform::Shape>();
    back->setName("back");
    view::drawTable(back->graphics(), app::kDesignWidth, app::kDesignHeight, kConsoleTop);
    addChild(back);
    // The screen's title and status line exist but stay hidden: waiting texts go to the
    // starting overlay and the log.
    titlu = app::ui::makeLabel("", 400);
    infoText = app::ui::makeLabel("", 400);
    for (const auto& t : {titlu, infoText}) {
        t->setVisible(false);
        addChild(t);
    }
    titlu->setName("titlu");
    infoText->setName("infoText");
    addLog();
    addSeats();
    addButtons();
    blows = std::make_shared<platform::Sprite>();
    blows->setName("blows");
    // This layer covers the seats and buttons, so it must not take the taps meant for them.
    blows->setMouseEnabled(false);
    addChild(blows);
}

void TableWindow::addSeats() {
    seats_ = std::make_shared<platform::Sprite>();
    seats_->setName("seats");
    addChild(seats_);
    for (int spot = 0; spot <= kOwnSeat; ++spot) {
        auto p = seats::SeatPanel::create(kit(), pictures_);
        // The other panels are named by spot from "u0" on; the own one is plain "u".
        p->setName(spot == kOwnSeat ? "u" : "u" + std::to_string(spot));
        platform::Point at = seatPlace(spot);
        p->setPosition(at.x, at.y);
        if (spot == kOwnSeat) u = p;
        else {
            others_[static_cast<std::size_t>(spot)] = p;
            p->setAlpha(kOthersAlpha);
        }
        // The panel holds this listener, so a shared pointer to the panel inside it would form a
        // cycle and the panel would never be freed.
        std::weak_ptr<seats::SeatPanel> weak = p;
        p->addEventListener(platform::events::kClick, [this, weak](platform::Event&) {
            if (auto panel = weak.lock()) host_.seatClicked(*panel);
        });
        seats_->addChild(p);
    }
}

void TableWindow::addButtons() {
    // The host's method is passed as a member pointer, so the three buttons share one way of being
    // made and wired.
    auto add = [this](const char* name, double x, double width, void (TableWindowHost::*action)()) {
        auto b = app::notices::NoticeButton::create(name, width, kButtonHeight);
        b->setPosition(x, kButtonY);
        b->setAction([this, action] { (host_.*action)(); });
        addChild(b);
        return b;
    };
    rdy = add("rdy", 712, 176, &TableWindowHost::rdyf);
    addChipsBut = add("addChipsBut", 900, 176, &TableWindowHost::addChipsWin);
    chat_but = add("chat_but", 624, 80, &TableWindowHost::chatf);
    auto icon = std::make_shared<platform::Shape>();
    // 40 is half of this button's width of 80, which centres the bubble; a new width needs a new
    // number here.
    drawChatIcon(icon->graphics(), 40, kButtonHeight / 2);
    icon->setName("icon");
    chat_but->addChild(icon);
}

void TableWindow::addLog() {
    auto frame = std::make_shared<platform::Shape>();
    frame->graphics().lineStyle(1, look::kFeltLine, 0.5);
    frame->graphics().beginFill(0x000000, 0.5);
    // The frame reaches 4 beyond the text on each side, 460 by 164 around 452 by 156.
    frame->graphics().drawRoundRect(kLogX - 4, kLogY - 4, kLogWidth + 8, kLogHeight + 8, 14);
    frame->graphics().endFill();
    addChild(frame);
    TXT = app::ui::makeHtmlLabel("", kLogWidth, kLogHeight, {.size = 13, .color = look::kLogText});
    TXT->setName("TXT");
    TXT->setPosition(kLogX, kLogY);
    addChild(TXT);
}

const std::shared_ptr<JackPotBadge>& TableWindow::jackpotBadge() {
    // The badge is made on the first request and the same one is returned afterwards, so a table
    // where it is never asked for shows none.
    if (!jackPOT) {
        jackPOT = JackPotBadge::create([this] { host_.showJackPotInfo(); });
        jackPOT->setPosition((app::kDesignWidth - JackPotBadge::kWidth) / 2, 2);
        // Inserting at the index of the blows layer pushes that layer up by one, so blows still
        // draw over the badge. Build must have run before, or there is no such layer to look up.
        addChildAt(jackPOT, getChildIndex(blows));
    }
    return jackPOT;
}

void TableWindow::addTXT(const std::string& text) {
    // The clock counts milliseconds and time_t seconds here, so the division drops the fraction;
    // the stamp is then in the device's local time.
    const std::time_t now = static_cast<std::time_t>(kit().clock().epochMs() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    // The new line goes in before the trim, which drops from the front, so the newest lines
    // remain.
    TXTArray.push_back(logTimePrefix(local.tm_hour, local.tm_min) + text);
    while (TXTArray.size() > kLogLines) TXTArray.pop_front();
    std::string html;
    for (const auto& entry : TXTArray) {
        // Each entry begins with its time stamp and is never empty, so an empty string here means
        // the first entry, which gets no break before it.
        if (!html.empty()) html += "<br>";
        html += entry;
    }
    TXT->setHtmlText(html);
}

}  // namespace table
