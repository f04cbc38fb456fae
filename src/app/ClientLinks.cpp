/*
 * Gives a new ClientLinks default implementations of its three interfaces, so that its accessors
 * have something to dereference before the real parts are installed. Calls on them are reported by
 * method name, except buildTableCallbacks and checkCallsToPHP, which do nothing silently.
 */
#include "app/ClientLinks.h"

#include "app/NamedCall.h"

namespace app {

namespace {

void notBuilt(const char* call) { reportNotBuilt(call); }

struct NoStartup final : StartupLink {
    void startActionF() override { notBuilt("startActionF"); }
    void mobilInit() override { notBuilt("mobilInit"); }
    void onIOError() override { notBuilt("onIOError"); }
};

struct NoTable final : TableLink {
    void gotoTable(double, const std::string&, bool) override { notBuilt("gotoTable"); }
    void stopReconnectInterval() override { notBuilt("stopReconnectInterval"); }
    void buildTableCallbacks() override {}
    void returnToLastTable() override { notBuilt("returnToLastTable"); }
    void lastGameEndedFunc() override { notBuilt("lastGameEndedFunc"); }
};

struct NoCallQueue final : CallQueueLink {
    void checkCallsToPHP() override {}
};

}  // namespace

ClientLinks::ClientLinks() {
    // Static, because the links are kept as raw pointers and must stay valid after the constructor
    // returns.
    static NoStartup noStartup;
    static NoTable noTable;
    static NoCallQueue noCallQueue;
    startup_ = &noStartup;
    table_ = &noTable;
    callQueue_ = &noCallQueue;
}

}  // namespace app
