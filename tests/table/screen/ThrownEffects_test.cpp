// Thrown items on the table screen: the throw goes out only over a table connection that is up,
// with the price the table asks; the server's echo plays a bomb that hides the target panel
// while its pieces fly and shows it again once they have faded, or a bow turned by the pair of
// panels whose arrow flies to the target; each effect leaves the `blows` layer when it is over.
#include <gtest/gtest.h>

#include "app/Scene.h"
#include "table/effects/BombEffect.h"
#include "table/effects/BowEffect.h"
#include "table/effects/ThrownItems.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

namespace effects = table::effects;
namespace protocol = table::protocol;

struct ThrownEffects : TableFixture {
    static constexpr double kAna = 9011, kBob = 9012;
    // "me" sits at seat 4, so seat 7 shows on `u2` and seat 8 on `u3`.
    void startSeated(bool up = true) {
        thrownItems = effects::thrownItemPlayer([] { return 0.5; });
        startTable();
        if (up) mnc->up();
        syncSeats(Value::object({{"a", seat("me", 4, 100, kOwnUid, kOwnAccount)},
                                 {"b", seat("ana", 7, 100, 11, kAna)},
                                 {"c", seat("bob", 8, 100, 12, kBob)}}));
    }
    platform::DisplayObjectContainer& blows() { return *tableWin().blows; }
    template <class Effect>
    std::shared_ptr<Effect> onlyEffect() {
        EXPECT_EQ(blows().numChildren(), 1u);
        return blows().numChildren() == 1 ? std::dynamic_pointer_cast<Effect>(blows().getChildAt(0)) : nullptr;
    }
    // Frames until the layer is empty; how many it took (a cap keeps a stuck effect from hanging).
    int framesUntilOver() {
        int n = 0;
        while (blows().numChildren() > 0 && n < 5000) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(ThrownEffects, AThrowIsSentOnlyOverAnOpenTableConnectionAtTheTablesPrice) {
    startSeated(false);
    scene().balances.itemBombPrice = 10;
    scene().table.maxCRED = 2000;
    EXPECT_FALSE(effects::bombUser(*mnc, kAna));
    frames(10);
    EXPECT_TRUE(mnc->sent.empty());
    EXPECT_EQ(blows().numChildren(), 0u) << "offline nothing is thrown and nothing plays";

    mnc->up();
    struct Case {
        double maxCRED, price;
        protocol::ThrownKind kind;
        const char* tip;
    };
    for (const Case c : {Case{2000, 200, protocol::ThrownKind::Bomb, "bomb"},
                         Case{995, 100, protocol::ThrownKind::Bow, "bow"}}) {
        scene().table.maxCRED = c.maxCRED;
        ASSERT_TRUE(effects::bombUser(*mnc, kAna, c.kind));
        EXPECT_EQ(effects::itemPrice(scene()), c.price);
        const platform::Value record = mnc->calls("bombUser").back().at(0);
        EXPECT_EQ(record["who"].toNumber(), kAna);
        EXPECT_EQ(record["from"].toNumber(), kOwnAccount);
        EXPECT_EQ(record["tip"].stringRef(), c.tip);
        EXPECT_EQ(record["pr"].toNumber(), c.price);
    }
    EXPECT_EQ(blows().numChildren(), 0u) << "only the server's echo plays the item";
}

TEST_F(ThrownEffects, ABombAtTheOwnSeatHidesThePanelWhileItsPiecesFlyAndBringsItBack) {
    startSeated();
    const auto& u = tableWin().u;
    windows->onCallback(protocol::ThrownItemRecord{kOwnAccount, kAna, "bomb"});
    auto bomb = onlyEffect<effects::BombEffect>();
    ASSERT_TRUE(bomb);
    ASSERT_TRUE(bomb->bomba);
    EXPECT_NEAR(bomb->bomba->x(), tableWin().panel(2)->x() + 85, 1e-9) << "it leaves from the thrower";

    frames(effects::kFuseFrames - 2);
    ASSERT_TRUE(bomb->bomba) << "the fuse still burns";
    EXPECT_TRUE(u->visible());
    EXPECT_NEAR(bomb->bomba->x(), u->x() + 85, 1e-6) << "it has reached the target";

    frames(2);
    EXPECT_FALSE(bomb->bomba);
    EXPECT_FALSE(u->visible());
    for (const auto& piece : bomb->pieces) ASSERT_TRUE(piece && piece->parent());

    EXPECT_GT(framesUntilOver(), 199 + 119) << "the pieces hold still, then fade";
    EXPECT_TRUE(u->visible());
    EXPECT_EQ(blows().numChildren(), 0u);
    for (const auto& piece : bomb->pieces) EXPECT_FALSE(piece);
}

TEST_F(ThrownEffects, TheBowTurnsByThePairAndItsArrowLandsOnTheTarget) {
    startSeated();
    struct Case {
        double from, who;
        int thrower, target;  // panel spots, effects::kOwnPanel for `u`
        double angle;
    };
    const Case cases[] = {
        {kAna, kBob, 2, 3, 0},  // the bow as drawn
        {kBob, kAna, 3, 2, 180},
        {kOwnAccount, kBob, effects::kOwnPanel, 3, -50},
    };
    auto panel = [&](int spot) { return spot == effects::kOwnPanel ? tableWin().u : tableWin().panel(spot); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        windows->onCallback(protocol::ThrownItemRecord{c.who, c.from, "bow"});
        auto bow = onlyEffect<effects::BowEffect>();
        ASSERT_TRUE(bow && bow->bomba);
        EXPECT_EQ(bow->bomba->rotation(), c.angle);
        EXPECT_NEAR(bow->bomba->x(), panel(c.thrower)->x() + 85, 1e-9);
        frames(effects::kArrowShotFrame - 2);
        EXPECT_FALSE(bow->arrow);
        frames(1);
        ASSERT_TRUE(bow->arrow) << "shot at the bow's 50th frame";
        EXPECT_EQ(bow->arrow->rotation(), c.angle);
        frames(250);
        ASSERT_TRUE(bow->arrow);
        EXPECT_FALSE(bow->bomba) << "the bow has gone";
        EXPECT_NEAR(bow->arrow->x(), panel(c.target)->x() + 80, 1e-6);
        EXPECT_NEAR(bow->arrow->y(), panel(c.target)->y() + 60, 1e-6);
        EXPECT_LT(framesUntilOver(), 5000);
        EXPECT_FALSE(bow->running());
    }
}

TEST_F(ThrownEffects, OtherKindsAndSeatsWithoutAPanelPlayNothing) {
    startSeated();
    windows->onCallback(protocol::ThrownItemRecord{kAna, kBob, "cake"});
    windows->onCallback(protocol::ThrownItemRecord{4242, kBob, "bomb"});
    frames(1);
    EXPECT_EQ(blows().numChildren(), 0u);
}

}  // namespace
}  // namespace tabletest
