/*
 * Shows one tournament and keeps its countdown running until play starts. fill copies the pressed
 * row into the shared state, then each checkHour hands that state to the countdown rules, applies
 * the returned step to the fields and the button, and arms one timer for the next step. The button
 * has a single press handler that looks up attached_, so changing the action never means changing
 * the handler. Requests to the tournaments go out through the Actions callbacks, which may be
 * empty.
 */
#include "lobby/tournaments/TournamentDetailsWindow.h"

#include <cmath>

#include "app/Scene.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"

namespace lobby {

namespace theme = app::ui::theme;
using tournaments::ButtonAction;

namespace {

// The tournament on the left, players and prizes on the right, down to the screen's bottom
// edge so that the hundred places of the largest tournaments fit.
constexpr double kLeftX = 36, kRightX = 560, kWellY = 90, kLeftW = 500, kRightW = 492, kWellH = 530;
constexpr double kPad = 22;
constexpr double kButtonW = 320, kButtonH = 64;
// The prize lines of the largest tournaments fill the well at a smaller size.
constexpr double kLocuriSize = 17, kSmallestLocuriSize = 11;

platform::TextFieldPtr wrappedText(const char* name, double x, double y, double width, double height,
                                   const app::ui::LabelStyle& style) {
    auto field = app::ui::makeHtmlLabel("", width, height, style);
    field->setName(name);
    field->setPosition(x, y);
    return field;
}

}  // namespace

std::shared_ptr<TournamentDetailsWindow> TournamentDetailsWindow::create(app::WindowKit& kit, Actions actions) {
    return built(new TournamentDetailsWindow(kit, std::move(actions)));
}

// A pending timer is cancelled through the kit, so the kit has to outlive the window.
TournamentDetailsWindow::~TournamentDetailsWindow() { stopCheckInt(); }

void TournamentDetailsWindow::build() {
    setName("tDetails");
    frame_.addTo(*this, false);
    txt = frame_.title;
    auto left = tournaments::makeWell(kLeftX, kWellY, kLeftW, kWellH);
    left->setName("tournamentBack");
    addChild(left);
    auto right = tournaments::makeWell(kRightX, kWellY, kRightW, kWellH);
    right->setName("prizesBack");
    addChild(right);
    addTexts();
    // The window owns the button and the button owns this handler, so a strong pointer here would
    // form a cycle and keep both alive for good.
    std::weak_ptr<TournamentDetailsWindow> weak = std::static_pointer_cast<TournamentDetailsWindow>(self());
    b1 = app::ui::Button::create("", kButtonW, kButtonH, [weak] {
        auto me = weak.lock();
        if (!me) return;
        switch (me->attached_) {
        case ButtonAction::Register: me->b1f_register(); break;
        case ButtonAction::Withdraw: me->b1f_retragere(); break;
        case ButtonAction::TakeSeat: me->b1f_lamasa(); break;
        case ButtonAction::None: break;
        }
    });
    b1->setName("b1");
    b1->setPosition(kLeftX + (kLeftW - kButtonW) / 2, kWellY + kWellH - kButtonH - kPad);
    // Stays disabled, with an empty label, until showButton or attach gives it an action.
    b1->setEnabled(false);
    addChild(b1);
}

void TournamentDetailsWindow::addTexts() {
    const double x = kLeftX + kPad, width = kLeftW - 2 * kPad;
    desc = wrappedText("desc", x, kWellY + kPad, width, 160, {.size = 19, .color = theme::kText});
    addChild(desc);
    ora = app::ui::makeLabel("", width, {.size = 24, .color = theme::kButtonTop, .bold = true});
    ora->setName("ora");
    ora->setPosition(x, kWellY + 200);
    addChild(ora);
    info = wrappedText("info", x, kWellY + 256, width, 160, {.size = 17, .color = theme::kText});
    addChild(info);
    locuri = wrappedText("locuri", kRightX + kPad, kWellY + 16, kRightW - 2 * kPad, kWellH - 32,
                         {.size = kLocuriSize, .color = theme::kText});
    addChild(locuri);
}

// Only loads data and sets the name and description; the countdown, the prizes and the button
// change at the next checkHour. firstTime is not reset, so filling a window that has already
// stepped does not bring the info line back.
void TournamentDetailsWindow::fill(const platform::Value& row) {
    txt->setText(row.text("nume"));
    desc->setText(row.text("desc"));
    roomId = row.number("roomId");
    turnId = row.number("nr");
    buyin = row.number("buyin");
    state.diff = row.number("diff");
    state.timpInSec = row.number("timpInSec");
    state.reg = row.number("reg");
    state.oktoreg = row.number("oktoreg");
    state.premii = row.number("premii");
    state.j = row.number("j");
    state.ok = row.number("ok");
    state.winners = row.text("winners");
    ora1 = tournaments::startingHour(row.text("ora1"));
    ora2 = tournaments::closingHour(ora1);
}

tournaments::Language TournamentDetailsWindow::language() const {
    // Read anew at each call, so a changed language shows from the next step on, while texts
    // already set stay as they are.
    return tournaments::languageOf(kit().state().identity.limba);
}

platform::TimerQueue& TournamentDetailsWindow::timers() const { return kit().scene().env().timers; }

// --- the countdown ---------------------------------------------------------------------------

void TournamentDetailsWindow::checkHour() {
    // Cancelling first keeps a single chain of steps when checkHour is called from outside while a
    // timer is pending.
    stopCheckInt();
    // Whole seconds, the unit timpInSec is kept in.
    const double now = std::floor(kit().clock().epochMs() / 1000);
    const tournaments::CountdownStep step = tournaments::checkHour(state, now, language());
    if (step.ora) ora->setText(*step.ora);
    // Once diff has come down to 1 no timer is armed. For a player who is not registered the
    // window then stays open with its last countdown line, and no further step comes by itself.
    if (step.nextStepMs) {
        std::weak_ptr<TournamentDetailsWindow> weak = std::static_pointer_cast<TournamentDetailsWindow>(self());
        checkInt_ = timers().once(static_cast<std::int64_t>(*step.nextStepMs), [weak] {
            if (auto me = weak.lock()) {
                // This timer has already fired, so its id is cleared before checkHour would try to
                // cancel it.
                me->checkInt_ = 0;
                me->checkHour();
            }
        });
    }
    // Runs at each step while the player is registered, so the callback has to bear repeated
    // calls.
    if (step.refreshList && actions_.refreshList) actions_.refreshList();
    if (step.enterPlay) {
        auto keep = self();  // the entry may let go of the window
        if (actions_.enterPlay) actions_.enterPlay(*this);
        // The window closes even when no entry callback is set. The return below skips the texts,
        // which the step leaves empty in this case.
        kill();
        return;
    }
    showLocuri(step.locuri);
    if (step.info) setInfo(*step.info);
    if (step.button) showButton(*step.button);
}

void TournamentDetailsWindow::stopCheckInt() {
    if (checkInt_) timers().cancel(checkInt_);
    // Zero stands for no timer, which makes a second call harmless.
    checkInt_ = 0;
}

bool TournamentDetailsWindow::checkIntArmed() const { return checkInt_ != 0 && timers().active(checkInt_); }

void TournamentDetailsWindow::kill() {
    // Something else may still hold the window after it leaves its parent, and a live timer would
    // then go on stepping it.
    stopCheckInt();
    removeFromParent();
}

void TournamentDetailsWindow::showLocuri(const std::string& html) {
    // Largest size at which every line fits the well.
    for (double size = kLocuriSize;; --size) {
        auto format = locuri->defaultTextFormat();
        format.size = size;
        locuri->setDefaultTextFormat(format);
        locuri->setHtmlText(html);
        if (size <= kSmallestLocuriSize || locuri->textHeight() <= locuri->height()) return;
    }
}

// --- the button ------------------------------------------------------------------------------

void TournamentDetailsWindow::showButton(const tournaments::DetailsButton& button) {
    b1->setLabel(button.label);
    attach(button.action);
}

void TournamentDetailsWindow::attach(ButtonAction action) {
    // One action at a time: attaching again what is attached changes nothing.
    attached_ = action;
    b1->setEnabled(action != ButtonAction::None);
}

void TournamentDetailsWindow::detach(ButtonAction action) {
    // Removing an action that is not the current one does nothing, so taking off Register cannot
    // disable a button that now says Unregister. The label stays in either case.
    if (attached_ == action) attach(ButtonAction::None);
}

void TournamentDetailsWindow::addEventb1f_register() {
    // The arguments stand for open and not registered, and state itself is not changed. The next
    // checkHour picks the button from state again, so state.reg must be updated as well for this
    // one to last.
    if (auto b = tournaments::detailsButton(1, 0, language())) showButton(*b);
}

void TournamentDetailsWindow::addEventb1f_retragere() {
    if (auto b = tournaments::detailsButton(1, 1, language())) showButton(*b);
}

void TournamentDetailsWindow::removeEventb1f_register() { detach(ButtonAction::Register); }
void TournamentDetailsWindow::removeEventb1f_retragere() { detach(ButtonAction::Withdraw); }

void TournamentDetailsWindow::b1f_register() {
    // Only sends the request; the button keeps its action until someone changes it.
    if (actions_.turneuRegister) actions_.turneuRegister(turnId);
}

void TournamentDetailsWindow::b1f_retragere() {
    if (actions_.turneuRetragere) actions_.turneuRetragere(turnId);
}

void TournamentDetailsWindow::reArrangeItems(const app::ScreenOffsets& fit) { frame_.reArrangeItems(fit); }

}  // namespace lobby
