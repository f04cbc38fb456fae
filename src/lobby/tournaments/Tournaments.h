// The tournaments: the list request `/php/gatewaypokerturnee.php` and its reply
// (`completeHandlerTurnee`), which opens the tournaments window `turnee`; the details
// `tDetails` opened by a tap on a row; registration `/php/gatewayTurneuPokerRegister.php`
// and withdrawal `/php/gatewayTurneuPokerRetragere.php` with their replies, which change the
// balance shown locally; the tournament entry that hands over to tournament play; and the
// back row that closes the details and asks for the list again when it changed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/tournaments/TournamentDetailsWindow.h"
#include "lobby/tournaments/TournamentsWindow.h"
#include "platform/net/FormCodec.h"

namespace platform {
class Gateway;
}

namespace lobby {

class Tournaments {
public:
    static constexpr const char* kListPath = "/php/gatewaypokerturnee.php";
    static constexpr const char* kRegisterPath = "/php/gatewayTurneuPokerRegister.php";
    static constexpr const char* kWithdrawPath = "/php/gatewayTurneuPokerRetragere.php";
    // The entry step of tournament play (the tournament connection's `getTourCredits`).
    using GetTourCredits = std::function<void()>;

    Tournaments(app::WindowKit& kit, platform::Gateway& gateway, GetTourCredits getTourCredits);
    virtual ~Tournaments();
    Tournaments(const Tournaments&) = delete;
    Tournaments& operator=(const Tournaments&) = delete;

    // The tournaments-list request with `useru` and `limba` (the main menu's button, and the
    // back action that closes changed details).
    virtual void getTournaments();
    void completeHandlerTurnee(const platform::FormData& reply);

    // The tap on a tournament row: its details, the list hidden beneath.
    void openDetails(const platform::Value& row);

    void turneuRegister(double turnId);
    void turneuRetragere(double turnId);
    // The replies, for the tournament each request was sent for.
    void completeHandlerTurneuRegister(const platform::FormData& reply, double turnId);
    void completeHandlerTurneuRetragere(const platform::FormData& reply, double turnId);

    // Sets the scene's tournament fields from the details and starts the way to the
    // tournament server.
    void tournamentEntry(const TournamentDetailsWindow& details);

    app::WindowSlot<TournamentsWindow> turnee;
    app::WindowSlot<TournamentDetailsWindow> tDetails;

private:
    // A request of the gateway convention; its failure goes to the shared IO-error rule.
    void post(const char* path, platform::FormPairs fields, std::function<void(const platform::FormData&)> complete);
    // Registration or withdrawal: `uid`, `username` and `turnId`, with the loading overlay shown.
    using EntryReply = void (Tournaments::*)(const platform::FormData&, double);
    void sendEntryChange(const char* path, double turnId, EntryReply reply);
    void onIOError();
    app::BackStep closeDetails();
    // The tournaments window, while it is a child of the scene.
    TournamentsWindow* listOnScene() const;
    void markListForRefresh();
    // The details of tournament `turnId`, while they are shown.
    TournamentDetailsWindow* detailsOf(double turnId) const;
    tournaments::Language language() const;

    app::WindowKit& kit_;
    platform::Gateway& gateway_;
    GetTourCredits getTourCredits_;
    // Replies that arrive after the tournaments are gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Back row 5: close the tournament details, the list asked for again when it changed.
    app::BackRowEntry closeDetails_;
};

}  // namespace lobby
