#include "services/remoting/CallQueue.h"

#include <algorithm>
#include <cmath>

#include "app/windows/WindowKit.h"
#include "platform/Log.h"

namespace services {

using platform::Value;

namespace {

constexpr const char* kLog = "callqueue";

// A number of the reply, or nothing when the key is absent or holds no number.
bool numberOf(const Value& reply, const char* key, double& out) {
    if (!reply.isObject() || !reply.has(key)) return false;
    out = reply[key].toNumber();
    return !std::isnan(out);
}

}  // namespace

const platform::MethodTable<CallQueue>& CallQueue::queuedHandlers() {
    static const platform::MethodTable<CallQueue> table("callsToPHP",
                                                        {{kClaimHandler, &CallQueue::completeHandlerConsumaBonus}});
    return table;
}

CallQueue::CallQueue(app::WindowKit& kit) : kit_(kit), gateway_(kit) {}

CallQueue::~CallQueue() { *alive_ = false; }

void CallQueue::checkCallsToPHP() {
    const Value& queue = kit_.state().lists.callsToPHP;
    if (queue.size() == 0) return;
    const Value& head = queue[0];
    if (!head.isObject()) return;
    // The store is filtered when it is read; a record in memory passes the same door.
    if (!app::scene_store::isKnownServiceCall(head)) {
        platform::log::warning(kLog, "queued call " + head.text("funct") + " names no handler of the client; not sent");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    std::string handler = head.text("functionHandler");
    gateway_.send(head.text("funct"), head["variables"].objectRef(), [this, alive, handler](const Value& reply) {
        if (alive.lock()) queuedHandlers().invoke(*this, handler, reply);
    });
}

double CallQueue::nextClaimId() const {
    double id = gateway_.nowMs();
    for (const Value& record : kit_.state().lists.callsToPHP.arrayRef()) {
        double queued = record.number("callId");
        if (!std::isnan(queued) && queued >= id) id = queued + 1;
    }
    return id;
}

void CallQueue::consumaBonus(double sector) {
    const double callId = nextClaimId();
    platform::ValueObject variables = gateway_.record({{"joc", "poker"}, {"tip", sector}});
    variables.set("callId", callId);
    variables.set("version", kit_.config().versionNumber);
    serviceCallRecord claim{std::move(variables), true, callId, kClaimFunct, kClaimHandler};
    kit_.state().lists.callsToPHP.push(claim.toValue());
    storeQueue();
    checkCallsToPHP();
}

void CallQueue::completeHandlerConsumaBonus(const Value& reply) {
    double bb = 0;
    if (!numberOf(reply, "bb", bb)) return;  // the claim stays and goes out again
    // The main menu's bonus label follows this state on its own frame step.
    kit_.state().switches.allowStopOn = bb;
    settleHead(reply);
}

void CallQueue::addStamp(double trophy) {
    platform::ValueObject variables = gateway_.changeRecord({{"joc", "poker"}, {"nr", trophy}});
    std::weak_ptr<bool> alive = alive_;
    gateway_.call("addStamp", variables, [this, alive](const Value& reply) {
        if (alive.lock()) completeHandlerStamp(reply);
    });
}

void CallQueue::completeHandlerStamp(const Value& reply) {
    double callId = 0;
    if (!numberOf(reply, "callId", callId)) return;
    auto& s = kit_.state();
    if (room_ && room_->shown()) {
        // The server sets the chosen trophy as the stamp, or clears it when it already was.
        const double chosen = room_->selectedTrophy();
        if (s.identity.stamp != chosen) {
            room_->setDialogText(s.lists.lang(318));
            s.identity.stamp = chosen;
        } else {
            room_->setDialogText(s.lists.lang(320));
            s.identity.stamp = 0;
        }
    }
    settleHead(reply);
}

void CallQueue::settleHead(const Value& reply) {
    auto& queue = kit_.state().lists.callsToPHP;
    double callId = 0;
    if (queue.size() > 0 && numberOf(reply, "callId", callId) && queue[0].number("callId") == callId) {
        auto& items = queue.mutableArray();
        items.erase(items.begin());
    }
    storeQueue();
}

void CallQueue::storeQueue() { kit_.writeKey("callsToPHP", kit_.state().lists.callsToPHP); }

}  // namespace services
