/*
 * Keeps a local copy of a named set of slots in step with server messages. connect() attaches the
 * object to a connection core and sends Use; receive() then applies server events to data_
 * straight away and posts the change lists and method calls to the core, to be run through
 * deliverSync() and deliverMessage(). Two numbers keep stale work out: generation_ must match the
 * core's before anything is sent, and subscription_ must be unchanged since queueing before
 * anything is delivered.
 */
#include "platform/rtmp/SharedObject.h"

#include "platform/Log.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetConnectionCore.h"
#include "platform/rtmp/RtmpSharedObjectMessage.h"

namespace platform {

std::shared_ptr<SharedObject> SharedObject::getRemote(std::string name, std::string uri) {
    auto object = std::make_shared<SharedObject>(Token{}, std::move(name), std::move(uri));
    // The object keeps a weak pointer to itself so that connect() can hand the core a shared_ptr;
    // a strong one here would keep it alive for good.
    object->self_ = object;
    return object;
}

SharedObject::SharedObject(Token, std::string name, std::string uri) : name_(std::move(name)), uri_(std::move(uri)) {}

SharedObject::~SharedObject() { close(); }

// The reference points into data_ when the slot exists, so copy the value before changing that
// slot, as receive() does.
const Value& SharedObject::get(std::string_view slot) const {
    const Value* v = data_.find(slot);
    return v ? *v : Value::undefinedValue();
}

void SharedObject::setClient(std::weak_ptr<NamedMethods> client) {
    clientWeak_ = std::move(client);
    clientRef_ = nullptr;
}
void SharedObject::setClient(NamedMethods& client) {
    clientRef_ = &client;
    clientWeak_.reset();
}
void SharedObject::clearClient() {
    clientRef_ = nullptr;
    clientWeak_.reset();
}

bool SharedObject::connect(NetConnection& connection) {
    // Any earlier subscription ends first, even if the checks below then fail, so a false result
    // leaves the object closed.
    close();
    auto self = self_.lock();
    if (!self) return false;
    if (connection.uri() != uri_) {
        log::warning("rtmp", "shared object " + name_ + " is on " + uri_ + ", not on " + connection.uri());
        return false;
    }
    const auto& core = connection.core_;
    if (!core->attach(self)) return false;
    // Both fields must be set before sendEvent(), which drops the event without a live core of the
    // same generation. connected_ stays false until UseSuccess arrives.
    core_ = core;
    generation_ = core->generation();
    sendEvent(SharedObjectEvent::Use, {}, {});
    return true;
}

void SharedObject::close() {
    auto core = core_.lock();
    // Release goes out only while the core still has the generation joined in connect(), and
    // before core_ is reset because sendEvent() reaches the core through it.
    if (core && core->generation() == generation_) {
        sendEvent(SharedObjectEvent::Release, {}, {});
        core->release(name_, this);
    }
    core_.reset();
    connected_ = false;
    // Deliveries already queued carry the old number and are dropped: one queued at 3 finds 4 here
    // and does nothing.
    ++subscription_;
}

// Unlike close(), this leaves subscription_ alone, so changes and messages queued before the loss
// can still be delivered.
void SharedObject::connectionLost() {
    core_.reset();
    connected_ = false;
}

void SharedObject::sendEvent(std::uint8_t type, const std::string& slot, const Value& value) {
    auto core = core_.lock();
    if (!core || core->generation() != generation_) return;
    SharedObjectMessage m;
    m.name = name_;
    m.version = version_;
    SharedObjectEvent e;
    e.type = static_cast<SharedObjectEvent::Type>(type);
    e.name = slot;
    e.value = value;
    m.events.push_back(std::move(e));
    core->sendSharedObject(m);
}

void SharedObject::setProperty(const std::string& slot, Value value) {
    // The local slot changes at once, connected or not. A value set before UseSuccess is not sent,
    // and the clear that comes with UseSuccess removes it.
    data_.set(slot, value);
    if (connected_) sendEvent(SharedObjectEvent::RequestChange, slot, value);
}

void SharedObject::remove(const std::string& slot) {
    data_.erase(slot);
    if (connected_) sendEvent(SharedObjectEvent::RequestRemove, slot, {});
}

void SharedObject::receive(const SharedObjectMessage& message, const std::shared_ptr<SharedObject>& self) {
    auto core = core_.lock();
    if (!core) return;
    version_ = message.version;
    std::vector<Change> changes;
    std::weak_ptr<SharedObject> weak = self;
    auto flushChanges = [&] {
        if (changes.empty()) return;
        // The posted task holds a weak pointer and the current subscription number, so it neither
        // keeps the object alive nor outlasts a close().
        core->post([weak, list = std::move(changes), at = subscription_] {
            if (auto object = weak.lock()) object->deliverSync(at, list);
        });
        // A moved-from vector has no promised contents, so it is emptied explicitly before more
        // changes are collected.
        changes.clear();
    };
    auto clear = [&] {
        data_ = ValueObject{};
        // Back-to-back clears become one entry: UseSuccess followed directly by Clear reports a
        // single "clear".
        if (changes.empty() || changes.back().code != "clear") changes.push_back({"clear", {}, {}});
    };
    for (const SharedObjectEvent& e : message.events) {
        switch (e.type) {
        case SharedObjectEvent::UseSuccess:
            connected_ = true;
            clear();
            break;
        case SharedObjectEvent::Clear:
            clear();
            break;
        case SharedObjectEvent::Change: {
            // The old value is copied before the slot is overwritten, since get() returns a
            // reference into data_.
            Value old = get(e.name);
            data_.set(e.name, e.value);
            changes.push_back({"change", e.name, std::move(old)});
            break;
        }
        case SharedObjectEvent::Remove: {
            Value old = get(e.name);
            data_.erase(e.name);
            changes.push_back({"delete", e.name, std::move(old)});
            break;
        }
        case SharedObjectEvent::Success:
            changes.push_back({"success", e.name, {}});
            break;
        case SharedObjectEvent::SendMessage: {
            // Change a, SendMessage, Change b is posted as three tasks: a sync with a, the
            // message, then a sync with b.
            flushChanges();  // keeps the order of syncs and messages
            core->post([weak, method = e.name, args = Value(e.args), at = subscription_] {
                if (auto object = weak.lock()) object->deliverMessage(at, method, args);
            });
            break;
        }
        case SharedObjectEvent::Status:
            log::info("rtmp", "shared object " + name_ + " status: " +
                                  (e.args.empty() ? std::string() : e.args.front().toText()));
            break;
        default:
            break;
        }
    }
    flushChanges();
}

void SharedObject::deliverSync(std::uint64_t subscription, const std::vector<Change>& changes) {
    if (subscription != subscription_) return;
    // Calling a copy lets the listener replace itself through setSyncListener() while it is
    // running.
    auto listener = syncListener_;
    if (listener) listener(changes);
}

void SharedObject::deliverMessage(std::uint64_t subscription, const std::string& method, const Value& args) {
    if (subscription != subscription_) return;
    // The setters clear each other's pointer, so at most one client is set. The plain reference
    // must outlive its use here or be removed with clearClient(); the weak one is locked for the
    // length of the call.
    if (clientRef_) {
        clientRef_->invoke(method, args);
    } else if (auto client = clientWeak_.lock()) {
        client->invoke(method, args);
    } else {
        reportUnknownMethod("SharedObject " + name_ + " client", method);
    }
}

}  // namespace platform
