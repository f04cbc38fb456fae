// The parts above the app frame that it calls: small interfaces that the higher layers
// implement and the one composition (lobby/client/Client.cpp) installs on the scene. Until a
// part is built its link is a stand-in that does nothing and says so once in the log.
#pragma once

#include <string>

namespace app {

// The start-up exchange (services::StartupFlow).
class StartupLink {
public:
    virtual ~StartupLink() = default;
    // One firing of the root's start action.
    virtual void startActionF() = 0;
    // The restart of the online part: every way back to the main menu ends here.
    virtual void mobilInit() = 0;
    // The shared rule for a failed gateway request.
    virtual void onIOError() = 0;
};

// The poker table (table layer): entering a table, its reconnect interval, its callback
// objects and the way back to the last table.
class TableLink {
public:
    virtual ~TableLink() = default;
    // `gotoTable(table, password, direct)`: joins a table of the room in the scene's `cnr`.
    virtual void gotoTable(double table, const std::string& password, bool direct) = 0;
    // Stops the reconnect interval `reconnectINTERVAL`.
    virtual void stopReconnectInterval() = 0;
    // The scene's second frame script: the table callback objects.
    virtual void buildTableCallbacks() = 0;
    // The main menu's return-to-table prompt: back to the last table, or the hand marked ended.
    virtual void returnToLastTable() = 0;
    virtual void lastGameEndedFunc() = 0;
};

// The persistent queue of service calls (services), retried every 5000 ms by the scene.
class CallQueueLink {
public:
    virtual ~CallQueueLink() = default;
    virtual void checkCallsToPHP() = 0;
};

class ClientLinks {
public:
    ClientLinks();

    StartupLink& startup() const { return *startup_; }
    TableLink& table() const { return *table_; }
    CallQueueLink& callQueue() const { return *callQueue_; }

    // The composition installs the built parts; they must outlive the scene's use of them.
    void install(StartupLink& startup) { startup_ = &startup; }
    void install(TableLink& table) { table_ = &table; }
    void install(CallQueueLink& callQueue) { callQueue_ = &callQueue; }

private:
    StartupLink* startup_;
    TableLink* table_;
    CallQueueLink* callQueue_;
};

}  // namespace app
