/*
 * Runs the tournament screens from request to reply. A list reply builds a new window; a tapped
 * row hides it beneath the details; registering or withdrawing there sends a request whose reply
 * changes the details, the local balance and the list's refresh mark. Closing the details shows
 * the list again and fetches it anew if it was marked. Entry replies are matched against the
 * details on screen when they arrive, since the player may have moved on. Entry into play puts the
 * balance aside, sets the table fields and calls getTourCredits_.
 */
#include "lobby/tournaments/Tournaments.h"

#include "app/Scene.h"
#include "lobby/tournaments/TournamentEntries.h"
#include "platform/net/Gateway.h"

namespace lobby {

using platform::Value;
using tournaments::Bilingual;
using tournaments::Language;

namespace {

constexpr Bilingual kTitle{"Tournaments:", "Turnee:"};
constexpr Bilingual kCurrentTime{"Current time:", "Ora curenta:"};
constexpr Bilingual kNoCredits{"You don't have enough points.", "Nu ai destule puncte in cont pentru inscriere."};
constexpr Bilingual kAlreadyRegistered{"You are already registered.", "Esti deja inregistrat."};

std::string text(Bilingual b, Language language) { return std::string(b.in(language)); }

std::string registeredText(double buyin, Language language) {
    const std::string points = platform::numberToText(buyin);
    const std::string told =
        language == Language::Romanian
            ? "Ai fost inregistrat in turneu. Au fost retrase " + points + " puncte din contul tau."
            : "You are now registered in this tournament. Registration cost of " + points +
                  " points was deducted from your acount.";
    return told + " " + text(tournaments::kKeepOpen, language);
}

std::string withdrawnText(double buyin, Language language) {
    const std::string points = platform::numberToText(buyin);
    return language == Language::Romanian
               ? "Ai fost retras din in turneu. " + points + " puncte au fost adaugate in contul tau."
               : "You are unregistered. Registration cost of " + points + " points was added to your acount.";
}

}  // namespace

// closeDetails_ is the last member, so it is destroyed before the slots its lambdas read. Its
// condition lambda ties the row to shown details, which closeDetails relies on when it uses
// tDetails without a check.
Tournaments::Tournaments(app::WindowKit& kit, platform::Gateway& gateway, GetTourCredits getTourCredits)
    : turnee(kit.windows(), TournamentsWindow::kRules),
      tDetails(kit.windows(), TournamentDetailsWindow::kRules),
      kit_(kit),
      gateway_(gateway),
      getTourCredits_(std::move(getTourCredits)),
      closeDetails_(kit.windows(), {5, "close the tournament details", [this] { return tDetails.shown(); },
                                    [this] { return closeDetails(); }}) {}

Tournaments::~Tournaments() {
    *alive_ = false;
    // A countdown still running would reach for what is gone.
    if (tDetails) tDetails->stopCheckInt();
}

Language Tournaments::language() const { return tournaments::languageOf(kit_.state().identity.limba); }

void Tournaments::post(const char* path, platform::FormPairs fields,
                       std::function<void(const platform::FormData&)> complete) {
    // Both handlers look at the flag through a weak pointer before they touch `this` or the
    // callback. The destructor sets the flag false first, which covers the time while it still
    // runs and the flag itself exists.
    std::weak_ptr<bool> alive = alive_;
    gateway_.post(
        path, fields,
        [alive, complete = std::move(complete)](const platform::FormData& reply) {
            if (auto a = alive.lock(); a && *a) complete(reply);
        },
        [this, alive](const platform::GatewayError&) {
            if (auto a = alive.lock(); a && *a) onIOError();
        });
}

void Tournaments::onIOError() { kit_.links().startup().onIOError(); }

// A list hidden beneath the details is still a child of the scene and counts here, so it can be
// marked and fetched again.
TournamentsWindow* Tournaments::listOnScene() const {
    return turnee && turnee->parentRaw() == &kit_.scene() ? turnee.get().get() : nullptr;
}

void Tournaments::markListForRefresh() {
    if (auto* list = listOnScene()) list->refreshNeeded = true;
}

// Null when the details are closed or show another tournament: a reply for tournament 12 must not
// touch the window of tournament 15.
TournamentDetailsWindow* Tournaments::detailsOf(double turnId) const {
    return tDetails.shown() && tDetails->turnId == turnId ? tDetails.get().get() : nullptr;
}

// --- the list ----------------------------------------------------------------------------

void Tournaments::getTournaments() {
    const auto& id = kit_.state().identity;
    post(kListPath, {{"useru", id.useru.toText()}, {"limba", id.limba}},
         [this](const platform::FormData& reply) { completeHandlerTurnee(reply); });
}

// Each reply builds a new window instead of refilling the old one, so refreshNeeded starts at
// false and the list at its resting place.
void Tournaments::completeHandlerTurnee(const platform::FormData& reply) {
    kit_.windows().cleanWindows();
    turnee.remove();
    kit_.showExitButton();
    const Language lang = language();
    auto window = TournamentsWindow::create(kit_, [this](const Value& row) { openDetails(row); });
    kit_.open(turnee, window, true);
    kit_.hideLoading();
    window->txt->setText(text(kTitle, lang));
    window->txt2->setText(text(kCurrentTime, lang) + " " + reply.get("oraCurenta"));
    window->cambuts->add3(tournaments::tournamentEntries(reply, lang));
}

// --- the details -------------------------------------------------------------------------

void Tournaments::openDetails(const Value& row) {
    kit_.state().flags.okfornext = true;
    if (tDetails.shown()) tDetails->kill();
    // Hidden, not removed: closeDetails makes this same window visible again, and its refresh mark
    // survives in between.
    if (turnee.shown()) turnee->setVisible(false);
    TournamentDetailsWindow::Actions actions{
        .turneuRegister = [this](double id) { turneuRegister(id); },
        .turneuRetragere = [this](double id) { turneuRetragere(id); },
        .refreshList = [this] { markListForRefresh(); },
        .enterPlay = [this](TournamentDetailsWindow& d) { tournamentEntry(d); },
    };
    auto details = TournamentDetailsWindow::create(kit_, std::move(actions));
    details->fill(row);
    kit_.open(tDetails, details, false);
    details->checkHour();
}

app::BackStep Tournaments::closeDetails() {
    tDetails->stopCheckInt();
    if (turnee.shown()) turnee->setVisible(true);
    tDetails.remove();
    // The old list stays on the scene until the reply replaces it, with the loading overlay shown
    // meanwhile.
    if (auto* list = listOnScene(); list && list->refreshNeeded) {
        getTournaments();
        kit_.showLoading();
    }
    return app::BackStep::Done;
}

// --- registration and withdrawal ---------------------------------------------------------

void Tournaments::turneuRegister(double turnId) {
    sendEntryChange(kRegisterPath, turnId, &Tournaments::completeHandlerTurneuRegister);
}

void Tournaments::turneuRetragere(double turnId) {
    sendEntryChange(kWithdrawPath, turnId, &Tournaments::completeHandlerTurneuRetragere);
}

// The member pointer picks the reply handler, and turnId travels in the lambda because the
// handlers read no id from the reply.
void Tournaments::sendEntryChange(const char* path, double turnId, EntryReply reply) {
    kit_.showLoading();
    const auto& id = kit_.state().identity;
    post(path, {{"uid", id.useru.toText()}, {"username", id.username}, {"turnId", platform::numberToText(turnId)}},
         [this, turnId, reply](const platform::FormData& r) { (this->*reply)(r, turnId); });
}

void Tournaments::completeHandlerTurneuRegister(const platform::FormData& reply, double turnId) {
    kit_.hideLoading();
    const std::string code = reply.get("errortxt");
    if (code == "ok") markListForRefresh();
    // The texts and the balance only while the details of this tournament are shown.
    TournamentDetailsWindow* d = detailsOf(turnId);
    if (!d) return;
    const Language lang = language();
    if (code == "ok") {
        d->removeEventb1f_register();
        d->state.reg = 1;
        // Taken off before the call to tournamentEntry, which saves the balance: with 5000 credits
        // and a buy-in of 1000, creditsBeforeTour becomes 4000 if nothing was saved earlier.
        kit_.state().balances.credits -= d->buyin;
        d->setInfo(registeredText(d->buyin, lang));
        // With diff at 1 or less, play starts at once; otherwise the withdraw action is offered,
        // and only while oktoreg is 1.
        if (d->state.diff <= 1) tournamentEntry(*d);
        else if (d->state.oktoreg == 1) d->addEventb1f_retragere();
    } else if (code == "nocredits") {
        d->setInfo(text(kNoCredits, lang));
    } else if (code == "registered") {
        d->setInfo(text(kAlreadyRegistered, lang));
    }
}

// Mirrors the registration. Any errortxt other than "ok" just ends the loading overlay, and the
// buy-in is given back locally only while this tournament's details are shown.
void Tournaments::completeHandlerTurneuRetragere(const platform::FormData& reply, double turnId) {
    kit_.hideLoading();
    if (reply.get("errortxt") != "ok") return;
    markListForRefresh();
    TournamentDetailsWindow* d = detailsOf(turnId);
    if (!d) return;
    d->removeEventb1f_retragere();
    d->state.reg = 0;
    if (d->state.oktoreg == 1) d->addEventb1f_register();
    kit_.state().balances.credits += d->buyin;
    d->setInfo(withdrawnText(d->buyin, language()));
}

// --- the entry into play -----------------------------------------------------------------

void Tournaments::tournamentEntry(const TournamentDetailsWindow& d) {
    auto& s = kit_.state();
    s.table.oradestart = static_cast<int>(d.ora1);
    s.table.oradeinchidere = static_cast<int>(d.ora2);
    // Saved only when nothing is saved yet, and before the balance is zeroed: a second entry with
    // no restore in between would otherwise store 0 over the real balance.
    if (s.balances.creditsBeforeTour == app::kNoTourCredits) s.balances.creditsBeforeTour = s.balances.credits;
    s.balances.credits = 0;
    s.flags.thisisTournament = true;
    s.flags.justSendStartAction = true;
    s.table.tourId = d.roomId;
    if (getTourCredits_) getTourCredits_();
    kit_.showLoading();
}

}  // namespace lobby
