/*
 * Checks that redrawing only what changed gives the same picture as drawing everything. A table of
 * changes is applied row by row to a fresh Scene that has first been drawn until it is at rest, so
 * that what is seen afterwards comes from that row alone. One test asks DamageTracker for the
 * changed region and compares it with the node's bounds before and after. The others run a
 * Renderer through renderChanges and look at the region it returns, or compare its image with one
 * drawn whole by a second Renderer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DamageTracker.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"
#include "support/TestPictures.h"

using namespace platform;

namespace {

// Size of the stage and of the renderers' images. Area checks clip to it, and the limit of half
// the stage comes to 14000 of its 28000 pixels.
constexpr int kWidth = 200, kHeight = 140;

// The circle is centred on the shape's own origin, so setPosition places its centre, unlike rect,
// whose origin is the top left corner.
ShapePtr disc(std::uint32_t rgb, double r) {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(2, 0xFFFFFF);
    s->graphics().beginFill(rgb);
    s->graphics().drawCircle(0, 0, r);
    s->graphics().endFill();
    return s;
}

ShapePtr rect(std::uint32_t rgb, double w, double h, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

// The width of 70 is repeated by the test that sets what is already there, so the two must change
// together.
TextFieldPtr label(const std::string& text) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = 12;
    f.color = 0xFFEE00;
    t->setDefaultTextFormat(f);
    t->setWidth(70);
    t->setHeight(18);
    t->setText(text);
    return t;
}

// A small table-like scene with every kind of node and look: an opaque felt, a panel with
// a stroke and a gradient holding a label and a smoothed scaled picture, chips placed
// between pixels, a masked group, a half-transparent tinted group, a hidden node and a
// marker in a corner that no change below touches.
struct Scene {
    // The stage is declared first and the nodes are built by their initialisers; the constructor
    // then places them and puts them on the stage.
    StagePtr stage = std::make_shared<Stage>(kWidth, kHeight);
    ShapePtr felt = rect(0x0B3D1E, kWidth, kHeight);
    SpritePtr panel = std::make_shared<Sprite>();
    TextFieldPtr name = label("Player 1");
    BitmapPtr picture = std::make_shared<Bitmap>(std::make_shared<Image>(testsupport::gradient(12, 10)));
    ShapePtr chip = disc(0xC62828, 6);
    ShapePtr chip2 = disc(0x1565C0, 5);
    SpritePtr masked = std::make_shared<Sprite>();
    ShapePtr maskShape = rect(0, 20, 20);
    SpritePtr tinted = std::make_shared<Sprite>();
    ShapePtr hidden = rect(0xFFFFFF, 16, 16);
    ShapePtr corner = rect(0xFF00FF, 6, 6);
    SpritePtr tag = std::make_shared<Sprite>();  // an opaque price tag placed between pixels
    TextFieldPtr price = label("$1250");
    MovieClipPtr light = std::make_shared<MovieClip>();  // a two-frame turn light

    // The order of the addChild calls is the drawing order, later nodes on top. The felt goes
    // first because it is opaque and covers the whole stage.
    Scene() {
        stage->addChild(felt);
        panel->setPosition(20, 14);
        panel->graphics().lineStyle(2, 0xC9A13B);
        panel->graphics().beginVerticalGradientFill(0x333333, 0x111111, 0, 50);
        panel->graphics().drawRoundRect(0, 0, 80, 50, 10);
        panel->graphics().endFill();
        name->setPosition(4, 28);
        panel->addChild(name);
        picture->setPosition(30, 4);
        picture->setScale(1.5);
        panel->addChild(picture);
        stage->addChild(panel);
        chip->setPosition(120.5, 30.25);
        stage->addChild(chip);
        // The chips overlap on purpose: their centres are about 9.2 pixels apart and their radii
        // add up to 11. Without the overlap the "reorder" row would change no pixel.
        chip2->setPosition(128.5, 34.75);
        stage->addChild(chip2);
        masked->setPosition(110, 70);
        masked->addChild(rect(0x2E7D32, 40, 40));
        masked->addChild(disc(0xFFEB3B, 8))->setPosition(20, 20);
        // The mask is a child of the stage, not of the group it cuts. The group spans 110 to 150
        // across and 70 to 110 down; the mask lets through 120 to 140 and 80 to 100, with the
        // yellow disc's centre at (130, 90) in the middle.
        maskShape->setPosition(120, 80);
        stage->addChild(maskShape);
        masked->setMask(maskShape);
        stage->addChild(masked);
        tinted->setPosition(24, 84);
        tinted->addChild(rect(0x3949AB, 30, 24));
        tinted->addChild(disc(0xFFFFFF, 5))->setPosition(15, 12);
        tinted->setAlpha(0.6);
        tinted->setTint(0xFF0000, 0.3);
        stage->addChild(tinted);
        hidden->setPosition(70, 90);
        // Already on the stage but not drawn, so that the "show" row has something to reveal.
        hidden->setVisible(false);
        stage->addChild(hidden);
        // Covers 192 to 198 across and 132 to 138 down. The damage test probes pixel (195, 135)
        // inside it, so a new node or change must keep clear of this corner.
        corner->setPosition(kWidth - 8, kHeight - 8);
        stage->addChild(corner);
        // The half-pixel offset makes the edges fall inside pixels, while the opaque fill lies
        // behind the price text that one row changes.
        tag->setPosition(140.5, 8.5);
        tag->graphics().beginFill(0x222222);
        tag->graphics().drawRect(0, 0, 50, 30);
        price->setPosition(2, 6);
        price->setWidth(46);
        tag->addChild(price);
        stage->addChild(tag);
        // The "on" disc is larger than the "off" one, so changing frames also changes the bounds.
        light->addFrame({disc(0x555555, 4)}, "off");
        light->addFrame({disc(0x00E676, 6)}, "on");
        light->setPosition(8, 70);
        stage->addChild(light);
    }
};

// One row of the table. The functions take the Scene as an argument, so a row holds no state and
// can be used again on a new Scene.
struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
    // The node whose bounds before and after the change the damage must cover.
    std::function<DisplayObjectPtr(Scene&)> node;
    // Drawn in its final form at once (no drawing made anew nor placed between pixels).
    bool finalAtOnce;
};

// The table is built on the first call and then shared by the tests that loop over it.
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"move by whole pixels", [](Scene& s) { s.panel->setX(s.panel->x() + 7); }, [](Scene& s) { return s.panel; }, true},
        {"move by a fraction", [](Scene& s) { s.chip->setPosition(s.chip->x() + 0.5, s.chip->y() + 3.25); },
         [](Scene& s) { return s.chip; }, false},
        {"hide", [](Scene& s) { s.panel->setVisible(false); }, [](Scene& s) { return s.panel; }, true},
        {"show", [](Scene& s) { s.hidden->setVisible(true); }, [](Scene& s) { return s.hidden; }, true},
        {"reorder", [](Scene& s) { s.stage->setChildIndex(s.chip, s.stage->getChildIndex(s.chip2)); },
         [](Scene& s) { return s.chip; }, true},
        {"remove", [](Scene& s) { s.stage->removeChild(s.chip2); }, [](Scene& s) { return s.chip2; }, true},
        {"add", [](Scene& s) { s.panel->addChild(disc(0x00FF00, 4))->setPosition(70, 40); },
         [](Scene& s) { return s.panel->getChildAt(s.panel->numChildren() - 1); }, false},
        {"move into another parent", [](Scene& s) { s.tinted->addChild(s.chip); }, [](Scene& s) { return s.chip; }, false},
        {"clip frame", [](Scene& s) { s.light->gotoAndStop("on"); }, [](Scene& s) { return s.light; }, false},
        {"alpha", [](Scene& s) { s.tinted->setAlpha(0.2); }, [](Scene& s) { return s.tinted; }, true},
        {"tint", [](Scene& s) { s.tinted->setTint(0x00FF00, 0.8); }, [](Scene& s) { return s.tinted; }, true},
        {"rotate", [](Scene& s) { s.panel->setRotation(20); }, [](Scene& s) { return s.panel; }, false},
        {"scale", [](Scene& s) { s.panel->setScale(1.25); }, [](Scene& s) { return s.panel; }, false},
        {"text", [](Scene& s) { s.name->setText("Somebody else"); }, [](Scene& s) { return s.name; }, true},
        {"text on an opaque tag between pixels", [](Scene& s) { s.price->setText("$99"); },
         [](Scene& s) { return s.price; }, true},
        {"text format", [](Scene& s) { TextFormat f; f.size = 16; s.name->setTextFormat(f); },
         [](Scene& s) { return s.name; }, true},
        {"drawing", [](Scene& s) {
             s.chip->graphics().clear();
             s.chip->graphics().beginFill(0xFFFFFF);
             // The new circle has radius 10 where the old one had 6, so damage limited to the old
             // bounds would leave its rim undrawn.
             s.chip->graphics().drawCircle(0, 0, 10);
         }, [](Scene& s) { return s.chip; }, false},
        {"picture", [](Scene& s) { s.picture->setImage(std::make_shared<Image>(testsupport::quarters(20, 8))); },
         [](Scene& s) { return s.picture; }, true},
        {"mask moved", [](Scene& s) { s.maskShape->setX(s.maskShape->x() + 9); }, [](Scene& s) { return s.masked; }, true},
        {"mask taken off", [](Scene& s) { s.masked->setMask(nullptr); }, [](Scene& s) { return s.masked; }, true},
        {"child of a moved parent", [](Scene& s) { s.panel->setY(s.panel->y() - 5); }, [](Scene& s) { return s.name; }, true},
        {"felt gone", [](Scene& s) { s.felt->setVisible(false); }, [](Scene& s) { return s.felt; }, true},
        {"focused input field", [](Scene& s) {
             // The caret is set after the field has become an input field with focus, so the row
             // covers the look of a field being edited and not just its text.
             s.name->setType(TextFieldType::Input);
             s.stage->setFocus(s.name);
             s.name->setCaretIndex(3);
         }, [](Scene& s) { return s.name; }, true},
    };
    return table;
}

// Draws until nothing is left to draw (a few frames at most).
int settle(Renderer& r, Stage& stage) {
    // Each call draws as well as reports, so the result is the number of frames that still had
    // something to draw: 0 when the scene was already at rest.
    for (int frame = 0; frame < 5; ++frame)
        if (r.renderChanges(stage).empty()) return frame;
    // Still drawing after five frames; callers that need a scene at rest assert that the result is
    // not negative.
    return -1;
}

// The right and bottom edges are exclusive: a rectangle from 10 with right edge 20 holds pixels 10
// to 19.
bool covers(const DamageRegion& region, int x, int y) {
    for (const PixelRect& r : region.rects())
        if (x >= r.x && x < r.right() && y >= r.y && y < r.bottom()) return true;
    return false;
}

// Every stage pixel the rectangle touches lies in the region.
bool coversArea(const DamageRegion& region, const Rect& area) {
    // Parts off the stage are cut away, as no damage is asked for there. An empty area counts as
    // covered, which lets the test pass Rect{} for a node that has no bounds on one side of the
    // change.
    Rect on = area.intersected(Rect{0, 0, kWidth, kHeight});
    if (on.isEmpty()) return true;
    // Truncating the start and running while below the fractional end takes in partly touched
    // pixels. The tag, from 140.5 to 190.5 across, needs columns 140 to 190.
    for (int y = static_cast<int>(on.y); y < on.bottom(); ++y)
        for (int x = static_cast<int>(on.x); x < on.right(); ++x)
            if (!covers(region, x, y)) return false;
    return true;
}

// Both images must have the same size, since b is read at the indexes of a.
int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

}  // namespace

TEST(DamageTracker, ChangedAreaHoldsTheOldAndTheNewBoundsAndLeavesTheRestAlone) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        Scene s;
        Renderer r(kWidth, kHeight);
        // Uses up the changes made by building the scene; otherwise they would mix with those of
        // the row.
        settle(r, *s.stage);
        DisplayObjectPtr node = change.node(s);
        // Read before the change because a removed or moved node no longer tells where it was, and
        // its old place must be redrawn too.
        Rect before = node->getBounds(nullptr);
        change.apply(s);
        // In the "add" row the last child of the panel is the picture before the change and the
        // new disc after it, so the picture's bounds say nothing about the disc.
        if (change.node(s) != node) before = Rect{};  // a node that was not there
        node = change.node(s);
        // A node now hidden or off the stage needs only its old place redrawn.
        Rect after = node->visible() && node->onStage() ? node->getBounds(nullptr) : Rect{};
        DamageRegion damage = DamageTracker::collect(*s.stage);
        EXPECT_TRUE(coversArea(damage, before));
        EXPECT_TRUE(coversArea(damage, after));
        // The felt covers the whole stage, so hiding it rightly damages the corner and more than
        // half the area.
        if (change.what != std::string("felt gone")) {
            EXPECT_FALSE(covers(damage, kWidth - 5, kHeight - 5));  // the corner marker was not touched
            EXPECT_LT(damage.area(), kWidth * kHeight / 2);
        }
    }
}

TEST(DamageTracker, SettingWhatIsAlreadyThereChangesNothing) {
    Scene s;
    Renderer r(kWidth, kHeight);
    settle(r, *s.stage);
    // Counts how often the text was laid out. It shows work that an empty damage region would not
    // reveal.
    std::uint64_t layouts = s.name->layoutBuilds();
    s.panel->setPosition(s.panel->x(), s.panel->y());
    s.panel->setScale(1);
    s.panel->setAlpha(1);
    s.panel->setVisible(true);
    // A full turn leaves the panel as it was at 0 degrees.
    s.panel->setRotation(360);
    s.tinted->setTint(0xFF0000, 0.3);
    s.name->setText("Player 1");
    s.name->setWidth(70);
    s.name->setDefaultTextFormat(s.name->defaultTextFormat());
    s.masked->setMask(s.maskShape);
    s.picture->setImage(s.picture->image());
    s.stage->setChildIndex(s.chip, s.stage->getChildIndex(s.chip));
    // Adding a child again to the parent it has, at the index it has, must not count as a removal
    // and an addition.
    s.stage->addChildAt(s.corner, s.stage->getChildIndex(s.corner));
    // A drawing redone with the same commands, as code that draws every frame does.
    s.chip->graphics().clear();
    s.chip->graphics().lineStyle(2, 0xFFFFFF);
    s.chip->graphics().beginFill(0xC62828);
    s.chip->graphics().drawCircle(0, 0, 6);
    s.chip->graphics().endFill();
    EXPECT_TRUE(r.renderChanges(*s.stage).empty());
    EXPECT_EQ(s.name->layoutBuilds(), layouts);

    // Redrawn only in part, or with one command changed, it is a change.
    s.chip->graphics().clear();
    s.chip->graphics().lineStyle(2, 0xFFFFFF);
    // Besides checking, this call draws the change, so the next checks start from a clean state.
    EXPECT_FALSE(r.renderChanges(*s.stage).empty());
    // The letters stay the same but become bold, so comparing plain text alone would miss the
    // change.
    s.name->setHtmlText("<b>Player 1</b>");
    EXPECT_FALSE(r.renderChanges(*s.stage).empty());
    s.name->setHtmlText("<b>Player 1</b>");
    EXPECT_TRUE(r.renderChanges(*s.stage).empty());
}

// The strong check of drawing in parts: after each change the partly redrawn frame equals
// a frame drawn whole from scratch, pixel for pixel.
TEST(PartialRedraw, EqualsAFullRedrawAfterEveryChange) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        Scene s;
        // The partial renderer carries its image from frame to frame, so a missed area stays
        // visible as stale pixels; the full one redraws everything and serves as the reference.
        Renderer partial(kWidth, kHeight), full(kWidth, kHeight);
        ASSERT_GE(settle(partial, *s.stage), 0);
        change.apply(s);
        const DamageRegion& drawn = partial.renderChanges(*s.stage);
        EXPECT_FALSE(drawn.empty());
        // Rows marked false may show an interim picture in the first frame, so they are compared
        // only after settling.
        if (change.finalAtOnce) {
            full.render(*s.stage);
            EXPECT_EQ(differingPixels(partial.image(), full.image()), 0) << "at once";
        }
        ASSERT_GE(settle(partial, *s.stage), 0);
        full.render(*s.stage);
        EXPECT_EQ(differingPixels(partial.image(), full.image()), 0);
    }
}

TEST(PartialRedraw, AMovingDrawingReusesItsPictureAndSettlesOnItsExactPlace) {
    Scene s;
    Renderer partial(kWidth, kHeight), full(kWidth, kHeight);
    settle(partial, *s.stage);
    // Half a pixel to and fro: drawn between pixels while it moves, each frame redrawing
    // only around the chip.
    for (int frame = 0; frame < 4; ++frame) {
        // Even frames add half a pixel and odd ones take it away: x goes from 120.5 to 121 and
        // back, twice, ending where it began.
        s.chip->setX(s.chip->x() + (frame % 2 ? -0.5 : 0.5));
        const DamageRegion& drawn = partial.renderChanges(*s.stage);
        EXPECT_FALSE(drawn.empty());
        // The chip is about 14 pixels across with its stroke, so 1600 leaves room for its old and
        // new place but not for a redraw of the stage.
        EXPECT_LT(drawn.area(), 40 * 40);
    }
    s.chip->setX(s.chip->x() + 0.25);
    partial.renderChanges(*s.stage);
    // The call before this one drew the chip on the move. Here frame 0 draws its exact form and
    // frame 1 finds nothing, hence 1.
    EXPECT_EQ(settle(partial, *s.stage), 1);  // one more frame draws it exactly, then nothing
    full.render(*s.stage);
    EXPECT_EQ(differingPixels(partial.image(), full.image()), 0);
}
