/*
 * Composes the jackpot text and runs the popup that shows it. create has the window built first
 * and then fills in the text; build arms the timer, and both the timer and the cross end in
 * goAway, which slides the window out.
 */
#include "table/screen/TipWindow.h"

#include "app/Scene.h"
#include "app/windows/WindowKit.h"
#include "table/protocol/HandPhrases.h"

namespace table {

namespace {
constexpr double kX = 394, kY = 54, kWidth = 300, kHeight = 170;

std::string outcome(const std::string& tip, const std::string& limba) {
    const bool ro = limba == "ro";
    if (tip == "win") return ro ? "castigi" : "win";
    if (tip == "lose") return ro ? "pierzi" : "lose";
    return "";
}

// Returns a reference, so the fallback for a missing index is a static empty string that outlives
// the call. The negative test comes before the cast, which would turn -1 into a huge index.
const std::string& text(const std::vector<std::string>& langs, int i) {
    static const std::string kNone;
    return i >= 0 && static_cast<std::size_t>(i) < langs.size() ? langs[static_cast<std::size_t>(i)] : kNone;
}
}  // namespace

std::string jackpotInfoText(const protocol::JackpotState& jackpot, const std::vector<std::string>& langs,
                            const std::string& limba) {
    // An unknown `tip` leaves its place empty, so two blanks then stand side by side.
    return text(langs, 242) + " " + outcome(jackpot.tip, limba) + " " + text(langs, 251) + " " +
           protocol::translateJackpotHand(jackpot.hand, langs) + " " + text(langs, 243) + " " + text(langs, 244);
}

TipWindow::TipWindow(app::WindowKit& kit) : app::Window(kit), timer_(kit.scene().env().timers) {}

std::shared_ptr<TipWindow> TipWindow::create(app::WindowKit& kit, const std::string& text) {
    auto w = built(new TipWindow(kit));
    // `txt` is made in build, so the text can be set only after `built` has returned.
    w->txt->setText(text);
    return w;
}

void TipWindow::build() {
    setName("tipWin");
    app::notices::addPanel(*this, kX, kY, kWidth, kHeight);
    txt = app::notices::makeMessageField("txt", kWidth - 40, kHeight - 30, 15);
    txt->setPosition(kX + 16, kY + 16);
    addChild(txt);
    // The timer and the cross belong to this window; a strong pointer in their callbacks would
    // make it keep itself alive.
    std::weak_ptr<TipWindow> weak = std::static_pointer_cast<TipWindow>(self());
    xbut = app::notices::makeCloseButton("xbut", [weak] {
        if (auto me = weak.lock()) me->goAway();
    });
    xbut->setPosition(kX + kWidth - 30, kY - 10);
    addChild(xbut);
    timer_.once(static_cast<std::int64_t>(kShownMs), [weak] {
        if (auto me = weak.lock()) me->goAway();
    });
}

void TipWindow::goAway() {
    // Stopped first, so that a window closed by its cross is not slid out a second time when the 9
    // s are over.
    timer_.stop();
    kit().slideOut(self());
}

}  // namespace table
