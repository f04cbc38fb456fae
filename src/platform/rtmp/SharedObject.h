// A remote shared object (non-persistent) on an RTMP connection: a named set of slots kept
// by the server and mirrored here. Each shared-object message from the server delivers one
// sync event with its list of changes; a Send Message is dispatched by name to the client
// object. The client writes only when its owner sets or removes a slot.
// Held by shared_ptr; the connection holds it weakly, so dropping it stops its events.
// Its events are delivered from the connection's poll().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/NamedMethods.h"
#include "platform/Value.h"

namespace platform {

class NetConnection;
class NetConnectionCore;
struct SharedObjectMessage;

class SharedObject {
    struct Token {};

public:
    // One entry of a sync event. code: "clear", "change", "delete" or "success";
    // name: the slot; oldValue: its value before a change or delete (undefined when new).
    struct Change {
        std::string code;
        std::string name;
        Value oldValue;
    };
    using SyncListener = std::function<void(const std::vector<Change>& changes)>;

    // A shared object by name on the address of a connection (as given to connect()).
    static std::shared_ptr<SharedObject> getRemote(std::string name, std::string uri);
    SharedObject(Token, std::string name, std::string uri);
    ~SharedObject();
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    // Subscribes on a connection that is up and has this address. False otherwise.
    bool connect(NetConnection& connection);
    // Unsubscribes; the slots stay as they were.
    void close();
    // True from the server's answer to the subscription until the close or the connection's end.
    bool connected() const { return connected_; }

    const ValueObject& data() const { return data_; }
    const Value& get(std::string_view slot) const;
    // Sets a slot here and asks the server to change it.
    void setProperty(const std::string& slot, Value value);
    // Removes a slot here and asks the server to remove it.
    void remove(const std::string& slot);

    void setSyncListener(SyncListener listener) { syncListener_ = std::move(listener); }
    void setClient(std::weak_ptr<NamedMethods> client);
    void setClient(NamedMethods& client);
    void clearClient();

    const std::string& name() const { return name_; }
    const std::string& uri() const { return uri_; }
    std::uint32_t version() const { return version_; }

private:
    friend class NetConnectionCore;
    // From the connection: a message for this object, and the end of the connection.
    void receive(const SharedObjectMessage& message, const std::shared_ptr<SharedObject>& self);
    void connectionLost();
    void deliverSync(std::uint64_t subscription, const std::vector<Change>& changes);
    void deliverMessage(std::uint64_t subscription, const std::string& method, const Value& args);
    void sendEvent(std::uint8_t type, const std::string& slot, const Value& value);

    std::string name_;
    std::string uri_;
    ValueObject data_;
    std::uint32_t version_ = 0;
    bool connected_ = false;
    std::weak_ptr<NetConnectionCore> core_;
    std::uint64_t generation_ = 0;
    // Counts the owner's connect() and close(): events queued before either are dropped.
    std::uint64_t subscription_ = 0;
    SyncListener syncListener_;
    std::weak_ptr<NamedMethods> clientWeak_;
    NamedMethods* clientRef_ = nullptr;
    std::weak_ptr<SharedObject> self_;
};

}  // namespace platform
