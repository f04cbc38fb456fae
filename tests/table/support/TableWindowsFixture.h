// The table's windows on the app fixture: a table connection that records what it sends and
// comes up or drops when told, a recording player card, the table's owner and windows, and
// helpers that make seat slots as the table server publishes them and feed the seat syncs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/support/AppFixture.h"
#include "platform/pictures/PictureLoader.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableWindows.h"

namespace tabletest {

using platform::Value;

struct RecordingConnection : table::TableConnection {
    using TableConnection::TableConnection;
    bool call(std::string_view method, std::optional<platform::NetConnection::Responder>,
              platform::ValueArray args) override {
        if (!connected()) return false;
        sent.emplace_back(std::string(method), std::move(args));
        return true;
    }
    void up() { handleStatus(Value::object({{"code", "NetConnection.Connect.Success"}})); }
    // The calls of one name, in order.
    std::vector<platform::ValueArray> calls(const std::string& method) const;
    std::vector<std::pair<std::string, platform::ValueArray>> sent;
};

struct RecordingCards : table::PlayerCardPort {
    void addPlayerInfo(const std::string& name) override { cards.push_back(name); }
    void reportUser(const Value& accountId, const std::string& name) override { reports.emplace_back(accountId, name); }
    std::vector<std::string> cards;
    std::vector<std::pair<Value, std::string>> reports;
};

// One slot of `users`: a seated player with his seat, chips and ids.
Value seat(const std::string& name, int loc, double credits, double idu, double userId);

class TableFixture : public apptest::AppFixture {
protected:
    // The scene goes first: its seat panels cancel their picture loads on the way.
    ~TableFixture() override;

    static constexpr double kOwnUid = 70;
    static constexpr double kOwnAccount = 5001;

    // The scene with texts "L<i>", the own player "me" (table id 70, account 5001), the table's
    // windows, and a shown table screen.
    void startTable(bool tournament = false);
    table::TableWindow& tableWin() { return *screen->tableWin.get(); }
    // A sync of `users` and what follows it: the pass on the next frame and the panel fill 500 ms
    // later.
    void syncSeats(const Value& users);
    void advance(std::int64_t ms) { advanceTimers(ms); }

    platform::FakePictureLoader pictures;
    table::ThrownItemPlayer thrownItems = table::effects::playThrownItem;  // set before startTable
    std::shared_ptr<RecordingConnection> mnc;
    RecordingCards cards;
    std::unique_ptr<table::TableScreen> screen;
    std::unique_ptr<table::TableWindows> windows;
};

}  // namespace tabletest
