// The table's client object `ncObj`: every call of the table server on the table connection,
// and every message of the table's shared objects, passes the protocol door here. A record
// the door refuses is logged and goes no further; a good one goes first to the connection
// (the keep-alive answer, the removal for not being ready, the credits note) and then to the
// table's listeners.
#pragma once

#include <functional>

#include "platform/NamedMethods.h"
#include "table/protocol/TableRecords.h"
#include "table/session/TableEvents.h"

namespace table {

class TableClient final : public platform::NamedMethods {
public:
    using ConnectionSide = std::function<void(const protocol::TableCallback&)>;

    explicit TableClient(ConnectionSide connection) : connection_(std::move(connection)) {}

    // The listeners of the table (a fan-out); none until the composition gives them.
    void setEvents(TableEvents& events) { events_ = &events; }
    TableEvents* events() const { return events_; }

    // Always true: a name the door does not know is logged there once and otherwise ignored.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    ConnectionSide connection_;
    TableEvents* events_ = nullptr;
};

}  // namespace table
