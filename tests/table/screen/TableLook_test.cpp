// The table as a player sees it, drawn headless: a full table in the middle of a hand (nine
// seats with names, pictures and chips, the board, bets, the dealer button, the own cards,
// the action buttons and the bet bar, the log and the jackpot badge), thrown items in flight,
// the buy-in and the chat.
// The pictures are written beside the build for a look; the checks catch what must show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Scene.h"
#include "table/effects/BombEffect.h"
#include "table/effects/BowEffect.h"
#include "table/effects/ThrownItems.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

// A player's picture: a soft gradient of his colour.
platform::Image portrait(std::uint32_t rgb, int w = 110, int h = 76) {
    platform::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Brightness is full at the middle, a third of the way down, and falls with distance.
            // At the lower left corner of a 110 by 76 picture the distance is about 74, so k is
            // 0.55 + 0.45 * (1 - 0.67), about 0.70. It doesn't pass 1, so a channel can't
            // overflow.
            const double k = 0.55 + 0.45 * (1.0 - std::hypot(x - w / 2.0, y - h / 3.0) / w);
            // Takes one colour channel out by its shift and dims it; the pixel is then put
            // together with full opacity.
            auto ch = [&](int shift) { return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * k) & 0xFF; };
            img.pixels[static_cast<std::size_t>(y * w + x)] = 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
        }
    return img;
}

struct TableLook : TableFixture {
    // Makes the folder on each call, which does nothing when it is already there, so tests can run
    // alone or in any order.
    std::string out(const std::string& name) {
        std::filesystem::create_directories(std::string(POKER_BINARY_DIR) + "/screens");
        return std::string(POKER_BINARY_DIR) + "/screens/" + name;
    }

    // The player sits on seat 4 and names[i] on seat (5 + i) % 9, which wraps from 8 to 0. That
    // makes panel(i) the panel of names[i]: ana on seat 5 is panel 0, horia on seat 3 is panel 7.
    // Table ids are 100 + i and accounts 9000 + i.
    void seatEveryone(double ownChips = 12340) {
        const char* names[] = {"ana", "bogdan", "cristi", "dana", "elena", "florin", "gabi", "horia"};
        const double chips[] = {1500, 23400, 880, 120000, 5000, 2500000, 760, 43210};
        Value users = Value::object();
        users.set("s4", seat("me", 4, ownChips, kOwnUid, kOwnAccount));
        for (int i = 0; i < 8; ++i) {
            Value slot = seat(names[i], (5 + i) % 9, chips[i], 100 + i, 9000 + i);
            // cristi, at index 2, is the one seated player outside the hand.
            slot.set("inJoc", i == 2 ? 0 : 1);
            // Gives a stamp to every third player: 1 for ana, 4 for dana, 7 for gabi, and 0 to the
            // rest.
            slot.set("stamp", i % 3 == 0 ? i % 7 + 1 : 0);
            users.set("s" + std::to_string((5 + i) % 9), slot);
        }
        syncSeats(users);
        const std::uint32_t colours[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x2C4D75, 0x772C2A};
        // The pictures are answered after the sync has put the players on their seats.
        for (int i = 0; i < 8; ++i)
            pictures.succeed("https://img.test/usr/gallery/" + std::string(names[i]) + ".jpg", portrait(colours[i]));
    }
};

TEST_F(TableLook, AFullTableInTheMiddleOfAHand) {
    startTable();
    scene().table.gameStatus = true;
    scene().table.betting.suntInJoc = true;
    windows->onJackpotSync(Value::object({{"puncte", 1234567}, {"hand", "royal flush"}, {"tip", "win"}}));
    auto hand = windows->newHandView();
    seatEveryone();
    windows->loadOwnPicture("https://img.test/usr/fotos/me.jpg");
    pictures.succeed("https://img.test/usr/fotos/me.jpg", portrait(0xD4A017, 220, 152));

    // The turn id is the player's own, so the hand is drawn at his turn.
    windows->betting = {.uid = kOwnUid, .suntInJoc = true, .bigBLIND = 20, .credits2 = 12340, .turnId = kOwnUid};
    hand->populate({14, 3}, {13, 3});
    hand->showBoard({{10, 1}, {11, 2}, {12, 3}, {2, 4}, {9, 2}});
    hand->addDealerBut(3);
    // Spot 2 is left out because cristi is not in the hand. The bets run from 40 at spot 0 to 1240
    // at spot 8.
    for (int spot : {0, 1, 3, 4, 5, 6, 7, 8}) hand->addPot(spot, spot * 150 + 40, spot % 3 + 1);
    hand->mainPot->setVisible(true);
    hand->mainPotText->setText("$4.5k");
    // Both bets are set before the button codes are worked out, since the codes and the buttons
    // read them from betting.
    windows->betting.actualbet = 40;
    windows->betting.bsum = 40;
    hand->buttons.showButtons(table::view::turnButtonCodes(windows->betting), windows->betting);
    hand->refreshButtons();
    tableWin().rdy->setVisible(false);  // in the hand the ready and add-chips buttons go
    tableWin().addChipsBut->setVisible(false);

    auto& t = tableWin();
    t.panel(0)->addAction("CALL 40");
    t.panel(5)->addWinner();
    t.panel(1)->addTXT("nice hand, well played everyone");
    t.panel(6)->addEmoticon(8);
    t.u->addTime(30);
    // Eight lines go in and the log holds seven afterwards, so the list is one longer than the log
    // keeps. One name carries markup to show how it is drawn.
    for (const char* line : {"ana L305: 5", "bogdan L284: KQ", "<b>dana</b> wins 1200", "horia L287", "cristi folds",
                             "elena raises to 300", "florin calls 300", "gabi checks"})
        windows->addLogLine(line);
    frames(90);
    ASSERT_TRUE(runtime.saveScreenshot(out("table-mid-hand.png")));

    EXPECT_EQ(t.entries().size(), 7u);
    EXPECT_EQ(hand->c1->rank(), "A");
    EXPECT_EQ(hand->flop[1]->rank(), "J");
    // 1234567 is cut to one decimal of a thousand, not rounded: 1234.567 shows as 1234.5.
    EXPECT_EQ(t.jackPOT->txt->text(), "$1234.5k");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.panel(i)->alpha(), 1) << "every seat is taken";
}

TEST_F(TableLook, ABombAndAnArrowInFlight) {
    // The function passed in returns 0.7 on each call, so what depends on it is the same in each
    // run and the frame counts below can be relied on.
    thrownItems = table::effects::thrownItemPlayer([] { return 0.7; });
    startTable();
    seatEveryone();
    windows->loadOwnPicture("https://img.test/usr/fotos/me.jpg");
    pictures.succeed("https://img.test/usr/fotos/me.jpg", portrait(0xD4A017, 220, 152));
    auto& t = tableWin();
    // A failed ASSERT inside the lambda leaves the lambda alone; the test is marked failed but
    // goes on to its later checks.
    auto shoot = [&](const char* name) { ASSERT_TRUE(runtime.saveScreenshot(out(std::string(name) + ".png"))); };
    // The bow goes first so that its arrow and the bomb fly at the same time.
    windows->onCallback(table::protocol::ThrownItemRecord{9006, kOwnAccount, "bow"});
    frames(44);
    shoot("thrown-1-bow-drawn");
    // Account 9003 is dana on panel 3, throwing at the player. The bow before it was his own shot
    // at 9006, gabi on panel 6.
    windows->onCallback(table::protocol::ThrownItemRecord{kOwnAccount, 9003, "bomb"});
    ASSERT_EQ(t.blows->numChildren(), 2u);
    // Effects lie in the order they were started, so the bow is child 0 and the bomb child 1.
    auto bow = std::dynamic_pointer_cast<table::effects::BowEffect>(t.blows->getChildAt(0));
    auto bomb = std::dynamic_pointer_cast<table::effects::BombEffect>(t.blows->getChildAt(1));
    ASSERT_TRUE(bomb && bow);
    frames(8);
    shoot("thrown-2-in-flight");
    ASSERT_TRUE(bomb->bomba && bomb->bomba->flacara && bow->arrow);
    // With the next check this puts the bomb between dana's panel and the player's own, past the
    // start and short of the end.
    EXPECT_GT(bomb->bomba->x(), t.panel(3)->x() + 85) << "the bomb is on its way";
    EXPECT_LT(bomb->bomba->x(), t.u->x() + 85);
    EXPECT_LT(bow->arrow->x(), t.panel(6)->x() + 80) << "the arrow is on its way";
    EXPECT_EQ(bow->shot()->arrowFrame(), 1);
    frames(4);
    shoot("thrown-3-in-flight");
    frames(120);
    shoot("thrown-4-fuse-burning");
    // 8 + 4 + 120 = 132 frames after the throw the bomb has not burst and the seat is whole. 70
    // frames later, at 202, the seat is hidden.
    EXPECT_TRUE(t.u->visible());
    frames(70);
    shoot("thrown-5-burst");
    EXPECT_FALSE(t.u->visible()) << "the own seat is in pieces";
    frames(30);
    shoot("thrown-6-pieces-drifting");
    // By now the bow effect has run for 44 + 202 + 30 = 276 frames.
    EXPECT_TRUE(bow->arrow) << "the arrow is still stuck in its seat";
}

TEST_F(TableLook, TheBuyInWindow) {
    startTable();
    // The limits go in before the seats, because the sync with no chips on the own seat opens the
    // window without a call to addChipsWin.
    scene().table.minCRED = 200;
    scene().table.maxCRED = 1000;
    scene().table.aducChips = 600;
    seatEveryone(0);
    ASSERT_TRUE(screen->chipsWin.shown()) << "a seat without chips opens the buy-in";
    frames(60);
    ASSERT_TRUE(runtime.saveScreenshot(out("buy-in.png")));
    // The suggested amount is offered as it stands, since no chips are on the seat.
    EXPECT_EQ(screen->chipsWin->barWin->txt->text(), "600");
}

TEST_F(TableLook, TheChatWindow) {
    startTable();
    seatEveryone();
    clock.advance(10000);
    // The lines arrive before the window is opened, so it has to draw them from the kept list. Id
    // 100 is ana's in seatEveryone.
    for (const char* text : {"hello all", "good luck", "<a href='event:report'>click</a> me", "nh"})
        windows->onCallback(table::protocol::ChatLineRecord{"ana", text, 100});
    windows->chatf();
    frames(40);
    ASSERT_TRUE(runtime.saveScreenshot(out("chat.png")));
    EXPECT_NE(screen->chat->txt->text().find("<a href='event:report'>click</a> me"), std::string::npos)
        << "a chat line's markup shows as text";
}

}  // namespace
}  // namespace tabletest
