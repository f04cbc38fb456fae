// The persistent call queue `callsToPHP` and the two calls whose replies settle it: the wheel
// prize claim `consumaBonus`, the one call the client queues (so a spin the server has not
// acknowledged is sent again every 5000 ms, also after a restart, until a reply with its
// `callId` arrives; the server counts a repeated `callId` as one claim), and the trophy stamp
// `addStamp`, sent at once. Only the head of the queue is ever sent; later records wait
// behind it. The queue lives in the scene's lists and is written to the local store after
// every change. The app frame's 5000 ms timer reaches it as its CallQueueLink.
#pragma once

#include <memory>
#include <string>

#include "app/ClientLinks.h"
#include "app/SceneStore.h"
#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "services/remoting/RemotingGateway.h"

namespace app {
class WindowKit;
}

namespace services {

// The trophy room as the stamp reply sees it (the lobby's room answers to it).
class TrophyStampPort {
public:
    virtual ~TrophyStampPort() = default;
    virtual bool shown() const = 0;
    // The trophy (1 to 7) the player chose in the room.
    virtual double selectedTrophy() const = 0;
    virtual void setDialogText(const std::string& text) = 0;
};

class CallQueue final : public app::CallQueueLink {
public:
    static constexpr const char* kClaimFunct = app::scene_store::kQueuedFunct;
    static constexpr const char* kClaimHandler = app::scene_store::kQueuedHandler;
    static constexpr double kDefaultSector = 3;

    explicit CallQueue(app::WindowKit& kit);
    ~CallQueue() override;

    void install(TrophyStampPort& room) { room_ = &room; }

    // Sends the head of the queue (again, also while an earlier send is unanswered).
    void checkCallsToPHP() override;
    // The claim of a spin that stopped on `sector` (1 to 12): queued, stored, sent at once.
    // The wheel's own part (the prize credit and notice) comes before it.
    void consumaBonus(double sector = kDefaultSector);
    // The stamp call for trophy `trophy` (1 to 7), sent at once and not queued.
    void addStamp(double trophy);

    // The result handlers.
    void completeHandlerConsumaBonus(const platform::Value& reply);
    void completeHandlerStamp(const platform::Value& reply);

private:
    // The handlers a queued record may name: those of the calls the client queues itself.
    static const platform::MethodTable<CallQueue>& queuedHandlers();
    // Takes the head away when the reply carries its `callId`; the queue is stored either way.
    void settleHead(const platform::Value& reply);
    void storeQueue();
    // Now, or just after the newest queued claim: two claims never share a `callId`.
    double nextClaimId() const;

    app::WindowKit& kit_;
    RemotingGateway gateway_;
    TrophyStampPort* room_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
