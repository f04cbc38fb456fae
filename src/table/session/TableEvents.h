// What the table connection hands on once a message of the table server has passed the
// protocol door: the callbacks on `ncObj` as typed records, and the syncs of the table's two
// shared objects. The parts of the table that act on them (the seats and screens, the hand
// flow) each implement the events they care about; the composition adds them to one fan-out
// in the order they must run, and the connection speaks only to that fan-out.
#pragma once

#include <vector>

#include "platform/Value.h"
#include "table/protocol/TableRecords.h"

namespace table {

class TableEvents {
public:
    virtual ~TableEvents() = default;
    // A callback of the table server, after the door.
    virtual void onCallback(const protocol::TableCallback& callback) { (void)callback; }
    // A sync of the shared object `users` (the seats) or `jackPotSO`: `slots` is the object's
    // data as it now stands.
    virtual void onUsersSync(const platform::Value& slots) { (void)slots; }
    virtual void onJackpotSync(const platform::Value& slots) { (void)slots; }
};

// Every event goes to each listener in the order the listeners were added.
class TableEventFanout final : public TableEvents {
public:
    // The listener must outlive the fan-out's use of it.
    void add(TableEvents& listener) { listeners_.push_back(&listener); }

    void onCallback(const protocol::TableCallback& callback) override {
        for (auto* l : listeners_) l->onCallback(callback);
    }
    void onUsersSync(const platform::Value& slots) override {
        for (auto* l : listeners_) l->onUsersSync(slots);
    }
    void onJackpotSync(const platform::Value& slots) override {
        for (auto* l : listeners_) l->onJackpotSync(slots);
    }

private:
    std::vector<TableEvents*> listeners_;
};

}  // namespace table
