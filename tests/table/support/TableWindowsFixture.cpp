/*
 * Starts a scene with the table windows open over a recording connection, and feeds them seat
 * data. startTable has to run first, because it creates the connection, screen and windows that
 * the other helpers use. A seat sync then takes effect in two stages, a frame and a timer delay,
 * and syncSeats runs both before it returns.
 */
#include "table/support/TableWindowsFixture.h"

#include "app/Scene.h"

namespace tabletest {

std::vector<platform::ValueArray> RecordingConnection::calls(const std::string& method) const {
    std::vector<platform::ValueArray> out;
    for (const auto& [name, args] : sent)
        if (name == method) out.push_back(args);
    return out;
}

Value seat(const std::string& name, int loc, double credits, double idu, double userId) {
    return Value::object({{"name", name}, {"loc", loc}, {"credits", credits}, {"totalpoints", 5000},
                          {"stamp", 0}, {"ready", 0}, {"inJoc", 0}, {"user_id", userId}, {"idu", idu},
                          {"thumb", name + ".jpg"}, {"faceBookId", 0}});
}

// This body runs before the members are destroyed, so the picture loader, screen and windows still
// exist while the scene is taken down. The check covers a root that is already empty.
TableFixture::~TableFixture() {
    if (root) root->removeFromParent();
    root.reset();
}

void TableFixture::startTable(bool tournament) {
    settings.set("imagesHost", "img.test");
    settings.set("socialPictureHost", "social.test");
    start();
    dropLoadingOverlay();
    auto& s = scene();
    // Each text names its own index, so an expectation such as "L69" shows which entry was used.
    for (int i = 0; i < app::kLangCount; ++i) s.lists.langs[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
    s.identity.username = "me";
    s.identity.useru = kOwnAccount;
    s.table.betting.uid = kOwnUid;
    s.flags.thisisTournament = tournament;
    mnc = std::make_shared<RecordingConnection>(apptest::rtmpOn(clock), runtime.timers(), s);
    s.connections.mnc = mnc;
    screen = std::make_unique<table::TableScreen>(kit(), *mnc);
    windows = std::make_unique<table::TableWindows>(kit(), *screen,
                                                    table::TableWindows::Ports{*mnc, cards, &pictures, thrownItems});
    windows->openTableScreen(tournament);
    windows->showTableScreen(false);
}

void TableFixture::syncSeats(const Value& users) {
    windows->onUsersSync(users);
    frames(1);
    advance(table::seats::SeatSync::kFillDelayMs);
}

}  // namespace tabletest
