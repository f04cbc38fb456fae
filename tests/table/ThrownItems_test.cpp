// Thrown items: the bow's angles and timeline, the bomb's flight, fuse, cut and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "table/effects/BombThrow.h"
#include "table/effects/BowShot.h"

namespace table::effects {
namespace {

// Random fractions handed out in turn, starting over when used up.
RandomFraction fractions(std::vector<double> values) {
    // The position lives behind a shared pointer because the lambda's call operator is const, and
    // so that copies of the callable continue one sequence. The list must not be empty, since its
    // size is the divisor.
    auto at = std::make_shared<std::size_t>(0);
    return [values = std::move(values), at] { return values[(*at)++ % values.size()]; };
}

TEST(BowShot, TheBowTurnsByThePairsAngle) {
    struct Case {
        int thrower, target;
        double angle;
    };
    // The angles do not mirror when the pair is swapped: 6 at 7 gives -98 but 7 at 6 gives 88.
    // Panels outside the table, such as -1 or 9, give 0.
    const Case cases[] = {
        {2, 3, 0},  // keeps the drawn orientation
        {kOwnPanel, 0, -90}, {kOwnPanel, 7, 90}, {0, kOwnPanel, 90}, {4, 5, -180},
        {6, 7, -98}, {7, 6, 88}, {3, 2, 180},
        {5, 5, 0},  // a pair the table does not list
        {-1, 3, 0}, {2, 9, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(bowAngle(c.thrower, c.target), c.angle) << c.thrower << " at " << c.target;
}

TEST(BowShot, ShootsAtFrameFiftyAndTheArrowPlaysToFrame463AfterLanding) {
    // The bow stands 85 right of and 50 below its panel's corner, the arrow's target 80 right and
    // 60 below: 400 + 85 = 485 and 100 + 80 = 180.
    BowShot shot(kOwnPanel, 3, {400, 450}, {100, 60});
    EXPECT_EQ(shot.bowPosition().x, 485);
    EXPECT_EQ(shot.bowPosition().y, 500);
    EXPECT_EQ(shot.arrowTarget().x, 180);
    EXPECT_EQ(shot.arrowTarget().y, 120);
    EXPECT_EQ(shot.angle(), -50);

    // The clip stands on frame 1 before the first call, so after n calls it is on frame n + 1. The
    // loop ends with n in this counter, hence the + 1 in the check.
    int frame = 1;
    while (!shot.frame().shootArrow) ++frame;
    EXPECT_EQ(frame + 1, kArrowShotFrame);
    EXPECT_EQ(shot.arrowFrame(), 1) << "the arrow waits on its first frame while it flies";
    for (int i = 0; i < 10; ++i) shot.frame();
    EXPECT_EQ(shot.arrowFrame(), 1);
    // Time alone does not move the arrow on; the caller has to report the landing, which puts it
    // on frame 2 at once.
    shot.arrowLanded();
    EXPECT_EQ(shot.arrowFrame(), 2);
    int frames = 0;
    bool bowRemoved = false;
    // The limit of 1000 makes a shot that never finishes fail the count below instead of hanging
    // the test.
    while (!shot.done() && frames < 1000) {
        BowShot::Frame f = shot.frame();
        // The flag is gathered over the whole run, since a single frame may be the one that
        // reports it.
        bowRemoved |= f.removeBow;
        ++frames;
    }
    EXPECT_TRUE(bowRemoved);
    EXPECT_EQ(frames, kArrowLastFrame - kArrowLandedFrame);
    EXPECT_EQ(shot.bowFrame(), kBowLastFrame);
}

TEST(BombThrow, TheBombFliesBetweenThePanelsAndBurstsOnTheFusesLastFrame) {
    BombFlight flight = bombFlight({10, 20}, {700, 300});
    // The flight joins points inset from the panel corners by the same 85 and 50 as the bow: 10 +
    // 85 and 300 + 50.
    EXPECT_EQ(flight.from.x, 95);
    EXPECT_EQ(flight.to.y, 350);
    EXPECT_EQ(flight.scale, 0.8);
    EXPECT_EQ(flight.rotation, -20);

    BombThrow bomb(fractions({0.5}));
    int frame = 1;
    while (bomb.frame() != BombThrow::Event::Burst) ++frame;
    EXPECT_EQ(frame + 1, kFuseFrames);
    EXPECT_EQ(bomb.phase(), BombThrow::Phase::Drifting);
    // Negative y is up, and the fraction 0.5 of a top speed of 20 gives 10.
    EXPECT_EQ(bomb.pieces()[1].dy, -10) << "piece 2 flies up at half of 20";
}

TEST(BombThrow, PiecesDriftSlowingThenHoldThenFadeAndThePanelComesBack) {
    // A fraction just under 1 gives the pieces nearly their top speed, which makes the numbers
    // below predictable.
    BombThrow bomb(fractions({1.0 - 1e-9}));
    while (bomb.frame() != BombThrow::Event::Burst) {
    }
    bomb.frame();
    // A reference, so the later reads of piece3 see its state after each further frame.
    const BurstPiece& piece3 = bomb.pieces()[2];
    // The piece moves before it slows: the step is 20 / 4 = 5, and only then does the speed lose a
    // thirtieth, leaving about 19.33.
    EXPECT_NEAR(piece3.offset.x, 5, 1e-6) << "a quarter of its speed of 20";
    EXPECT_NEAR(piece3.dx, 20 - 20.0 / 30, 1e-6);

    // Starts at 1 because one drifting frame has already been played above. About 109 frames are
    // needed, as 20 times (29/30) to the 109th is 0.497.
    int drift = 1;
    while (bomb.phase() == BombThrow::Phase::Drifting) {
        bomb.frame();
        ++drift;
    }
    EXPECT_NEAR(std::pow(29.0 / 30, drift) * 20, 0.5, 0.02) << "the drift ends when the fastest x speed is below 0.5";
    platform::Point held = piece3.offset;
    int hold = 0;
    while (bomb.phase() == BombThrow::Phase::Holding) {
        bomb.frame();
        ++hold;
    }
    EXPECT_EQ(hold, 199);
    EXPECT_EQ(piece3.offset.x, held.x);
    int fade = 0;
    BombThrow::Event last = BombThrow::Event::None;
    while (bomb.phase() == BombThrow::Phase::Fading) {
        last = bomb.frame();
        ++fade;
    }
    // The panel returns in the same frame that ends the fading, so it is the last event the loop
    // sees.
    EXPECT_EQ(last, BombThrow::Event::PanelBack);
    // Starting from 1, 119 steps leave 1 - 0.952 = 0.048, the first value under 0.05; 118 steps
    // leave 0.056.
    EXPECT_EQ(fade, 119) << "0.008 less a frame until below 0.05";
    for (const auto& p : bomb.pieces()) EXPECT_TRUE(p.gone);
}

// The shoelace area of a four-cornered outline.
double area(const std::array<platform::Point, 4>& q) {
    double a = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const auto& p = q[i];
        // The modulo joins the last corner to the first, closing the outline.
        const auto& n = q[(i + 1) % q.size()];
        a += p.x * n.y - n.x * p.y;
    }
    // The sum is twice the signed area, and its sign depends on the direction of the corners, so
    // the absolute value is halved.
    return std::fabs(a) / 2;
}

TEST(BombThrow, TheEightMasksTileTheSnapshotAndLieTheWayTheirPiecesFly) {
    double total = 0;
    BombThrow bomb(fractions({1.0 - 1e-9}));
    for (int piece = 1; piece <= kPieceCount; ++piece) {
        total += area(pieceOutline(piece));
        double cx = 0, cy = 0;
        for (const auto& p : pieceOutline(piece)) {
            cx += p.x / 4;
            cy += p.y / 4;
        }
        // The centre is the mean of the four corners. A piece centred in the upper half must have
        // a negative dy, otherwise it would fly across the others.
        EXPECT_EQ(cy < kPieceHeight / 2, bomb.pieces()[piece - 1].dy < 0) << "piece " << piece;
    }
    EXPECT_NEAR(total, kPieceWidth * kPieceHeight, 1e-6);
    // The mask is drawn in its own units, so its area grows by both scales, once for each axis.
    EXPECT_NEAR(area(pieceMask(1)) * kMaskScaleX * kMaskScaleY, area(pieceOutline(1)), 1e-9);
}

TEST(BombThrow, SparksRestartAtTheFusesTip) {
    SparkStart low = sparkStart({10, 20}, {3, -4}, fractions({0, 0}));
    EXPECT_EQ(low.at.x, 13);
    EXPECT_EQ(low.at.y, 16);
    EXPECT_EQ(low.rotation, 0);
    EXPECT_EQ(low.frame, 2);
    // The first fraction sets the rotation, 0.5 of 360, and the second the frame: 2 plus the whole
    // part of 0.9999 times 20 is 21. Frames thus run from 2 to 21.
    SparkStart high = sparkStart({0, 0}, {0, 0}, fractions({0.5, 0.9999}));
    EXPECT_EQ(high.rotation, 180);
    EXPECT_EQ(high.frame, 21);
}

}  // namespace
}  // namespace table::effects
