// The people screens on the app fixture's scene, against a recording gateway and remoting
// connection: the window opened on a list with the players it caches, the search and its
// replies, the card's requests whose late replies act on their own player, the thrown items'
// price, and the conversation's loads, polls, redraws and links.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "app/back/BackNavigation.h"
#include "app/support/AppFixture.h"
#include "lobby/people/People.h"
#include "platform/display/Stage.h"
#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"
#include "services/support/FakeRemoting.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableScreen.h"

namespace lobby {
namespace {

using platform::Value;

// Every entry has the uid 100 and an empty picture, so tests built on it tell players apart by
// name.
Value entry(const char* name, Value today, Value total) {
    return Value::object({{"username", name}, {"uid", 100}, {"puncteazi", today}, {"puncte", total}, {"thumb", ""}});
}

Value listOf(std::initializer_list<Value> entries) {
    Value list = Value::array();
    for (const Value& e : entries) list.push(e);
    return list;
}

// The table connection without a network: it comes up when told and records the calls.
class RecordingTableConnection : public table::TableConnection {
public:
    using table::TableConnection::TableConnection;
    // Returning true makes the caller believe that the call went out. The responder is dropped, so
    // a call recorded here never gets a reply.
    bool call(std::string_view method, std::optional<platform::NetConnection::Responder>, platform::ValueArray args) override {
        sent.push_back({std::string(method), std::move(args)});
        return true;
    }
    // Feeds in the status event of a successful connect, which makes the connection count as up
    // without a socket.
    void up() { handleStatus(Value::object({{"code", "NetConnection.Connect.Success"}})); }
    std::vector<std::pair<std::string, platform::ValueArray>> sent;
};

class PeopleTest : public apptest::AppFixture {
protected:
    // The two picture hosts are set before start(), so the app comes up with them. The objects are
    // then built in the order they depend on each other: the table screen takes the connection,
    // and People takes both.
    void SetUp() override {
        settings.set("imagesHost", "img.test");
        settings.set("socialPictureHost", "social.test");
        start();
        dropLoadingOverlay();
        auto& s = scene();
        // Each language text is its own index, so an expected "T130" means entry 130 whatever the
        // real wording is.
        for (int i = 0; i < app::kLangCount; ++i) s.lists.langs[static_cast<std::size_t>(i)] = "T" + std::to_string(i);
        s.identity.username = "me";
        s.identity.useru = 42;
        s.identity.thumb = "me.jpg";
        remoting = std::make_unique<services::testing::FakeRemoting>(scene());
        mnc = std::make_unique<RecordingTableConnection>(apptest::rtmpOn(clock), runtime.timers(), scene());
        tableScreen = std::make_unique<table::TableScreen>(kit(), *mnc);
        people = std::make_unique<People>(kit(), *tableScreen, People::Ports{gateway, *mnc});
    }
    // Takes things down in the reverse order of SetUp. The windows are closed first, while People,
    // the table screen and the connection still exist, and the connection outlives the objects
    // that were given a reference to it.
    void TearDown() override {
        scene().windows.table.cleanWindows();
        people.reset();
        tableScreen.reset();
        mnc.reset();
        remoting.reset();
    }
    // The fields of the gateway request at `index` among those sent.
    platform::FormData sentForm(std::size_t index) {
        // sent() keeps requests that were already answered, so `index` counts from the start of
        // the test and not from the oldest waiting one. A missing index throws.
        return *platform::form::decode(http.sent().at(index).body).data;
    }
    std::string sentPath(std::size_t index) {
        const std::string& url = http.sent().at(index).url;
        // Cuts the path out from "/php/" up to the "?". Without a "?" the length becomes a huge
        // number, which substr limits to the end of the address.
        return url.substr(url.find("/php/"), url.find('?') - url.find("/php/"));
    }
    // Answers one waiting request with a form reply, so two open requests need two calls.
    bool answer(const platform::FormPairs& reply) { return http.respondBody(200, platform::form::encode(reply)); }
    // A card of a player of `puncteArray`, shown after its 300 ms.
    PlayerCard& card(const std::string& name, int tip, const std::string& lastSeenAt = "") {
        // Bob has the account id 7 and any other name 8. The new record replaces the cached one,
        // so marks set on it earlier in the test are lost.
        Value record = Value::object({{"uid", name == "bob" ? 7 : 8}, {"total", 10}});
        if (!lastSeenAt.empty()) record.set("lastSeenAt", lastSeenAt);
        scene().lists.puncteArray.set(name, record);
        people->addPlayerInfo(name, tip);
        // The card is built first and shown after a delay. The clock is moved past it here so that
        // the caller gets a card that is ready to use.
        advanceTimers(PlayerCard::kShowMs);
        return *people->playerInfo.get();
    }
    Conversation& conversation() { return *people->playerInfo->messages; }

    // The gateway keeps using this client, so the client has to be declared before it.
    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    std::unique_ptr<services::testing::FakeRemoting> remoting;
    std::unique_ptr<RecordingTableConnection> mnc;
    std::unique_ptr<table::TableScreen> tableScreen;
    std::unique_ptr<People> people;
};

TEST_F(PeopleTest, AListFillsTheWindowAndTheCacheTheCardsReadFrom) {
    // The own entry of a top list comes without a name, id or picture, and has its place in `loc`.
    // The window fills in the rest from the identity and shows the place as "#7".
    Value own = Value::object({{"loc", 7}, {"puncte", 3}, {"puncteazi", 0}});
    scene().switches.tipTop = "saptamanal";
    people->initTop(listOf({entry("bob", 5, 1), own}));
    ASSERT_TRUE(people->prieteniWin.shown());
    auto& w = *people->prieteniWin.get();
    EXPECT_EQ(w.rowNames(), (std::vector<std::string>{"bob", "me"}));
    const Value& mine = scene().lists.puncteArray["me"];
    EXPECT_EQ(mine["uid"].toNumber(), 42) << "the own top entry takes the own name, id and picture";
    EXPECT_EQ(mine.text("thumb"), "https://img.test/usr/fotos/me.jpg");
    EXPECT_EQ(w.rows()[1]->nn->text(), "#7");
    EXPECT_FALSE(w.b3->visible()) << "no search on a top list";
    // The title and the tabs are set after a delay, so they can be checked once this time has
    // passed.
    advanceTimers(PeopleWindow::kSetUpMs);
    EXPECT_EQ(w.txt->text(), "T130");
    EXPECT_FALSE(w.up->visible());
    EXPECT_TRUE(w.b4->visible());
    EXPECT_EQ(w.b2->state(), 2) << "the weekly tab is selected";
    frames(40);  // the drop-in
    std::string error;
    EXPECT_TRUE(runtime.saveScreenshot(apptest::screenshotPath("people-top-weekly"), &error)) << error;

    // Two rows of one name leave the later row's record; the old cache is gone.
    people->initPrieteni(listOf({entry("ann", 3, 5), entry("ann", 1, 9)}));
    // The cache stores the list's `puncte` under the name `total`. The second ann has 9 there and
    // overwrites the first one's 5, though both rows stay in the window.
    EXPECT_EQ(scene().lists.puncteArray["ann"]["total"].toNumber(), 9);
    EXPECT_TRUE(scene().lists.puncteArray["me"].isNone());
    EXPECT_EQ(people->prieteniWin->rowNames().size(), 2u);
}

// A list is outside input: an oversized one is cut before it is ordered (the ordering takes
// time in the square of its length) and before a row and a picture load are made for each.
TEST_F(PeopleTest, AnOversizedListIsCutToTheRowsTheWindowHolds) {
    Value list = Value::array();
    for (int i = 0; i < PeopleWindow::kMostRows + 500; ++i) list.push(entry(("p" + std::to_string(i)).c_str(), i, i));
    people->initPrieteni(list);
    EXPECT_EQ(people->prieteniWin->rowNames().size(), static_cast<std::size_t>(PeopleWindow::kMostRows));
    // The kept list is cut as well as the rows, so later uses of it stay within the limit too.
    EXPECT_EQ(scene().lists.prieteni.size(), static_cast<std::size_t>(PeopleWindow::kMostRows));
}

TEST_F(PeopleTest, TheSearchSendsTheNameAsTypedAndItsRepliesOpenTheResultsOrSayNone) {
    people->initPrieteni(listOf({entry("ann", 1, 1)}));
    advanceTimers(PeopleWindow::kSetUpMs);
    auto w = people->prieteniWin.get();
    w->openSearch();
    // "&", "=", "+", "%", the space and the letters outside ASCII all need encoding in a form
    // body. The name survives the round trip only if each of them is escaped.
    const std::string typed = "A&b=c+d %ăș";
    w->cautare->nume->setText(typed);
    w->searchClicked();
    ASSERT_EQ(http.open().size(), 1u);
    EXPECT_EQ(sentPath(0), People::kSearchPath);
    EXPECT_EQ(sentForm(0).get("pName"), typed);
    EXPECT_EQ(sentForm(0).get("joc"), "poker");

    // A reply without results leaves the search panel open with a message, so the player can try
    // again from the same window.
    ASSERT_TRUE(answer({{"errortxt", "none"}}));
    EXPECT_EQ(w->cautare->txt3->text(), "No players found.");
    EXPECT_TRUE(w->cautare->visible());
    EXPECT_EQ(scene().lists.cautati.size(), 0u);

    w->searchClicked();
    // The fields of a result end in its index, counted from 0, while `nr` is the number of
    // results.
    ASSERT_TRUE(answer({{"errortxt", "ok"}, {"nr", "1"}, {"u0", "Zed"}, {"uid0", "9"}, {"c0", "50"}, {"d0", "2"}}));
    ASSERT_TRUE(people->prieteniWin.shown());
    EXPECT_NE(people->prieteniWin.get(), w) << "the window is built again";
    EXPECT_EQ(people->prieteniWin->rowNames(), (std::vector<std::string>{"Zed"}));
    advanceTimers(PeopleWindow::kSetUpMs);
    EXPECT_EQ(people->prieteniWin->txt->text(), "Search");
    EXPECT_EQ(people->prieteniWin->tip, 3);
}

// Each reply acts on the player its request named, whichever card is open when it comes.
TEST_F(PeopleTest, LateRepliesActOnThePlayerTheyWereFor) {
    // Both requests for ann are sent while her card is open and stay unanswered until bob's card
    // has taken its place. This pointer must not be used after that.
    PlayerCard* ann = &card("ann", 1);
    ann->showBlockSection();
    ann->blockUserFunc();
    ann->addFriendFunc();
    ASSERT_EQ(http.open().size(), 2u);
    EXPECT_EQ(sentPath(0), People::kBlockPath);
    EXPECT_EQ(sentForm(0).get("pName"), "ann");
    EXPECT_EQ(sentForm(0).get("clientId"), "42");
    EXPECT_EQ(sentPath(1), People::kAddFriendPath);

    PlayerCard& bob = card("bob", 1);
    ASSERT_TRUE(answer({{"errortxt", "ok"}}));
    ASSERT_TRUE(answer({{"errortxt", "ok"}}));
    // The name that is blocked comes from the request. If the reply looked at the open card
    // instead, bob would be blocked and made a friend here.
    EXPECT_EQ(scene().identity.blocked_users, "ann");
    EXPECT_EQ(scene().lists.prieteniArray["ann"].toNumber(), 1);
    EXPECT_TRUE(scene().lists.prieteniArray["bob"].isNone());
    EXPECT_TRUE(bob.b2.button->visible()) << "bob's card keeps its block button";
    EXPECT_TRUE(bob.b1.button->visible());
    EXPECT_EQ(bob.stat->text(), "");

    // On the card of its player: the status line, and the name once in the list.
    bob.showBlockSection();
    bob.blockUserFunc();
    ASSERT_TRUE(answer({{"errortxt", "ok"}}));
    EXPECT_FALSE(bob.b2.button->visible());
    EXPECT_EQ(bob.stat->text(), "bob T184");
    // Blocked names are kept in one text, separated by commas, with a new name added at the end.
    EXPECT_EQ(scene().identity.blocked_users, "ann,bob");
    bob.showBlockSection();
    bob.blockUserFunc();
    // Here the server refuses the block: the status line tells the player, and the list of blocked
    // names stays as it was.
    ASSERT_TRUE(answer({{"errortxt", "preamulti"}}));
    EXPECT_EQ(bob.stat->text(), "T186");
    EXPECT_EQ(scene().identity.blocked_users, "ann,bob");
}

// Blocking and reporting mute the player at the table while its connection is up.
TEST_F(PeopleTest, BlockAndReportMuteThePlayerOnlyWhileTheTableIsUp) {
    // With the connection down the request to the server still goes out, but no mute is sent to
    // the table.
    people->blockUser(7, "bob");
    EXPECT_TRUE(mnc->sent.empty());
    mnc->up();
    // Forgets whatever was sent while the connection came up, so that the indexes below count the
    // mutes alone.
    mnc->sent.clear();
    scene().table.betting.uid = 3;
    people->blockUser(7, "bob");
    people->reportUser(8, "ann");
    ASSERT_EQ(mnc->sent.size(), 2u);
    EXPECT_EQ(mnc->sent[0].first, "muteUser");
    EXPECT_EQ(mnc->sent[0].second, (platform::ValueArray{7, 3})) << "the player's account id and the own table id";
    EXPECT_EQ(mnc->sent[1].second.at(0).toNumber(), 8);
    // One request from the block before the connection was up, and two from the calls after it.
    EXPECT_EQ(http.sent().size(), 3u) << "the scripts go out either way";
}

TEST_F(PeopleTest, TheChatsReportWithNoCardMarksTheRecordOnly) {
    // The report carries the chat as evidence: the lines are joined with "#" and closed with
    // "##sfarsit", so "hi" and "bad word" become "hi#bad word##sfarsit".
    scene().lists.chatTEXT = listOf({Value("hi"), Value("bad word")});
    scene().table.cnr = 2;
    scene().table.numarMasa = 15;
    scene().lists.puncteArray.set("bob", Value::object({{"uid", 7}}));
    people->reportUser(7, "bob");
    ASSERT_EQ(http.open().size(), 1u);
    const auto form = sentForm(0);
    // Comparing the pairs checks the order of the fields as well as their values.
    EXPECT_EQ(form.pairs, (platform::FormPairs{{"pUid", "7"}, {"pName", "bob"}, {"textul", "hi#bad word##sfarsit"},
                                               {"clientId", "42"}, {"camera", "2"}, {"masa", "15"}}));
    ASSERT_TRUE(answer({{"errortxt", "ok"}}));
    EXPECT_FALSE(people->playerInfo.shown());
    EXPECT_TRUE(scene().lists.puncteArray["bob"]["raportat"].truthy());
    // Opens the card directly, because the fixture's card() would replace the record and lose the
    // mark that this check depends on.
    people->addPlayerInfo("bob", 1);
    EXPECT_FALSE(people->playerInfo->b3.button->visible()) << "a reported player's card has no report button";
}

TEST_F(PeopleTest, CardsOfBlockedNamesMatchWholeNamesAndNoRecordOpensNothing) {
    // "John" is contained in "Johnny", so a plain text search in the list would wrongly find him.
    // The names have to be compared one by one between the commas.
    scene().identity.blocked_users = "Johnny,ann";
    EXPECT_TRUE(card("John", 1).b2.button->visible()) << "a part of a blocked name is not blocked";
    EXPECT_FALSE(card("ann", 1).b2.button->visible());
    people->addPlayerInfo("nobody", 1);
    EXPECT_FALSE(people->playerInfo.shown()) << "the open card closed, none opened";
}

TEST_F(PeopleTest, TheThrownItemsWeighTheOwnChipsAgainstTheRoundedPrice) {
    scene().table.maxCRED = 995;
    scene().balances.itemBombPrice = 10;
    double chips = 99;
    // The card asks this function for the chips when an item is chosen. It reads the local
    // variable by reference, so changing `chips` below takes effect without a new card.
    people->useOwnChips([&] { return chips; });
    scene().lists.puncteArray.set("bob", Value::object({{"uid", 7}, {"total", 1500}, {"lamasa", 200}, {"nrjocuri", 31},
                                                        {"biggestwin", 900}, {"stamp", 3}}));
    people->addPlayerInfo("bob", 1);
    advanceTimers(PlayerCard::kShowMs);
    PlayerCard& c = *people->playerInfo.get();
    std::string error;
    EXPECT_TRUE(runtime.saveScreenshot(apptest::screenshotPath("people-seat-card"), &error)) << error;
    // The price shown is 100, and 99 chips are one short: the card shows a text in place of the
    // confirm button.
    c.bombf();
    EXPECT_EQ(c.blockTxt->text(), "T303: 100 T13");
    EXPECT_EQ(c.blockTxt2->text(), "T290");
    EXPECT_FALSE(c.blockb1->visible());
    // Exactly the price is enough, so the comparison has to include equality.
    chips = 100;
    c.bowf();
    EXPECT_EQ(c.blockTxt2->text(), "T304");
    EXPECT_TRUE(c.blockb1->visible());
    EXPECT_EQ(c.tipFunctie, "bow");
    ASSERT_TRUE(c.stamp);
    c.addStamp(8);
    EXPECT_FALSE(c.stamp) << "no stamp of that number";
    EXPECT_TRUE(runtime.saveScreenshot(apptest::screenshotPath("people-seat-card-item"), &error)) << error;
}

TEST_F(PeopleTest, TheConversationRedrawsOnlyWhenItsCountChanges) {
    // The period is in seconds: 3 means a poll 3000 ms after the last reply, which the steps of
    // 2999 and 1 below check to the millisecond.
    scene().switches.messagesRefresh = 3;
    card("bob", 2);
    ASSERT_EQ(remoting->openCount(), 1u);
    auto call = remoting->open()[0];
    EXPECT_EQ(call.target, "UsersService.getMessages");
    EXPECT_EQ(call.record["pUid"].toNumber(), 7);
    EXPECT_EQ(call.record["tip"].toNumber(), 1);
    EXPECT_TRUE(call.record["lastId"].isNone()) << "the first load asks for everything";

    ASSERT_TRUE(remoting->answer(Value::array()));
    EXPECT_FALSE(conversation().holdsList()) << "a first empty reply holds nothing";
    advanceTimers(2999);
    EXPECT_EQ(remoting->openCount(), 0u);
    advanceTimers(1);
    ASSERT_EQ(remoting->openCount(), 1u) << "polled after 3000 ms";
    // After an empty first load the last id is 1, not none, so the poll asks for what is newer and
    // not for the whole conversation again.
    EXPECT_EQ(remoting->open()[0].record["lastId"].toNumber(), 1);

    // The date lies far in the past, so it is not replaced by the word for today and the drawn
    // text stays the same from run to run.
    auto message = [](int id, const char* text) {
        return Value::object({{"id", id}, {"f", 7}, {"t", "2020-01-01"}, {"m", text}, {"r", 0}});
    };
    ASSERT_TRUE(remoting->answer(listOf({message(5, "hello")})));
    const std::string drawn = conversation().chat->htmlText();
    EXPECT_NE(drawn.find("hello"), std::string::npos);
    EXPECT_EQ(conversation().lastMessageId.toNumber(), 5);

    advanceTimers(3000);
    // The reply holds one message and one is already drawn. The number of messages decides, so the
    // new text does not reach the display.
    ASSERT_TRUE(remoting->answer(listOf({message(6, "other")})));
    EXPECT_EQ(conversation().chat->htmlText(), drawn) << "the same count is not drawn again";

    // Deleting the only held message empties the display.
    conversation().linkClicked("del5");
    EXPECT_EQ(sentPath(0), Conversation::kDeletePath);
    EXPECT_EQ(sentForm(0).get("pUid"), "5");
    EXPECT_EQ(conversation().chat->text(), "");
    EXPECT_EQ(conversation().DATA.size(), 0u);
    EXPECT_EQ(people->playerInfo->stat->text(), "T190");

    // A reply after the card has gone changes nothing and the polls stop.
    advanceTimers(3000);
    ASSERT_EQ(remoting->openCount(), 1u);
    // Holds on to the conversation, so that it can still be examined after its card is removed.
    auto view = people->playerInfo->messages;
    people->playerInfo.remove();
    // The call was made before the card was removed, so it is still open and its reply does reach
    // the old conversation. That reply must neither fill the list nor start the next wait.
    ASSERT_TRUE(remoting->answer(listOf({message(8, "late")})));
    EXPECT_EQ(view->DATA.size(), 0u);
    EXPECT_FALSE(view->polling());
}

// The period comes from the server: one too large for the timer must not turn into a poll on
// every tick.
TEST_F(PeopleTest, APollPeriodTooLargeForTheTimerDoesNotPollOnEveryTick) {
    // Converting a double to an integer is undefined when the value does not fit. Both periods are
    // far beyond any timer range, one finite and one infinite, so the limit has to be applied
    // before the conversion.
    for (double period : {1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(period);
        scene().switches.messagesRefresh = period;
        card("bob", 2);
        ASSERT_EQ(remoting->openCount(), 1u);
        ASSERT_TRUE(remoting->answer(Value::array()));
        // The poll stays scheduled, just very far away: too large a period does not switch polling
        // off.
        EXPECT_TRUE(conversation().polling());
        advanceTimers(10'000);
        EXPECT_EQ(remoting->openCount(), 0u) << "no poll within seconds";
        // Closes the card so that the next period starts with a new conversation and its own first
        // load.
        people->playerInfo.remove();
    }
}

TEST_F(PeopleTest, SendingReloadsTheConversationAndEmptiesTheInput) {
    PlayerCard& c = card("bob", 2, "t03c2m15@2026-12-26 10:00");
    EXPECT_TRUE(c.b4.button->visible()) << "he was last seen at a table";
    EXPECT_EQ(c.masa, 15);
    EXPECT_EQ(c.cnr, 2);
    // The first load has to be answered before sending, or the count of open calls after the
    // reload would include it.
    ASSERT_TRUE(remoting->answer(Value::array()));
    c.raportFunc();
    EXPECT_TRUE(http.open().empty()) << "an empty input sends nothing";
    conversation().txt->setText("hi <b>");
    c.raportFunc();
    ASSERT_EQ(http.open().size(), 1u);
    EXPECT_EQ(sentPath(0), Conversation::kSendPath);
    // The text goes out as typed, with its markup. Escaping belongs to the drawing of a message,
    // not to sending it.
    EXPECT_EQ(sentForm(0).pairs, (platform::FormPairs{{"pUid", "7"}, {"pName", "bob"}, {"clientId", "42"},
                                                      {"clientName", "me"}, {"desc", "hi <b>"}}));
    EXPECT_TRUE(scene().windows.loading.shown());
    ASSERT_TRUE(answer({{"errortxt", "ok"}}));
    // The checks on the loading window and the input come a few frames after the reply.
    frames(5);
    EXPECT_FALSE(scene().windows.loading.shown());
    EXPECT_EQ(conversation().txt->text(), "");
    ASSERT_EQ(remoting->openCount(), 1u);
    EXPECT_TRUE(remoting->open()[0].record["lastId"].isNone()) << "the whole conversation again";
    // Newest first, the order the conversation expects. The message from 42 is the own one, so the
    // picture shows both sides.
    Value messages = Value::array();
    messages.push(Value::object({{"id", 2}, {"f", 7}, {"t", "2026-12-26 10:02"}, {"m", "hello <b>me</b>"}, {"r", 0}}));
    messages.push(Value::object({{"id", 1}, {"f", 42}, {"t", "2026-12-26 10:01"}, {"m", "hi <b>"}, {"r", 0}}));
    ASSERT_TRUE(remoting->answer(messages));
    frames(5);
    std::string error;
    EXPECT_TRUE(runtime.saveScreenshot(apptest::screenshotPath("people-list-card"), &error)) << error;
}

TEST_F(PeopleTest, TheOwnListCardHasNoConversation) {
    // A list card loads the conversation when it opens, but here the name equals the identity's
    // own. Nothing is requested, and the conversation object exists but stays hidden.
    PlayerCard& c = card("me", 2);
    EXPECT_EQ(remoting->openCount(), 0u);
    EXPECT_FALSE(c.messages->visible());
    EXPECT_FALSE(c.b1.button->visible());
    EXPECT_FALSE(c.b2.button->visible());
    EXPECT_FALSE(c.b3.button->visible());
}

// A tap on a row clears that player's unread count in the cached inbox, whatever list shows,
// and opens his list card over the hidden window; back shows the window again.
TEST_F(PeopleTest, ARowTapOpensTheListCardAndBackReturnsToTheWindow) {
    // The inbox has its own record of bob, apart from the one in the friends list that the window
    // shows. This makes it visible that the tap changes the inbox too.
    Value unread = entry("bob", 0, 0);
    unread.set("nrmesaje", 3);
    scene().lists.useriMesaje = listOf({unread});
    people->initPrieteni(listOf({entry("bob", 1, 1), entry("ann", 0, 0)}));
    // The row needs a few frames and the set-up delay before its position on the stage can be read
    // and tapped.
    frames(2);
    advanceTimers(PeopleWindow::kSetUpMs);
    auto w = people->prieteniWin.get();
    const platform::Rect r = w->rows()[0]->getBounds(nullptr);
    // Pressing and releasing on the same point, the middle of the row, makes a tap and not a drag.
    runtime.stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    runtime.stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    frames(1);
    ASSERT_TRUE(people->playerInfo.shown());
    EXPECT_EQ(people->playerInfo->uname, "bob");
    EXPECT_EQ(people->playerInfo->tip, 2);
    EXPECT_FALSE(w->visible());
    EXPECT_EQ(scene().lists.useriMesaje.arrayRef()[0]["nrmesaje"].toNumber(), 0);

    // One back step closes just the card. The window was hidden and not removed, so the same
    // object becomes visible again without a new list.
    EXPECT_EQ(app::uExitFrame(scene()), 6);
    EXPECT_FALSE(people->playerInfo.shown());
    EXPECT_TRUE(w->visible());
}

}  // namespace
}  // namespace lobby
