// One frame of a table-like scene on the 1088 x 640 design stage: the felt, nine seat
// panels with pictures and names, ten cards, chips, a seven-line text log, a countdown and
// three buttons; and a click hit-tested on that scene. The frame benchmarks draw the way the
// runtime does, only what changed: a frame in which nothing changed, one in which the
// countdown changed, and one in which everything was set again and every object moved by
// half a pixel; each beside a copy of the frame's pixels, the cost of touching them once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include "FrameTiming.h"

using namespace platform;

namespace {

// An opaque test picture, stored row by row: bits 16 to 23 grow with x, bits 8 to 15 with y, and
// the low byte depends on the seed, so each seat gets different pixels. The masks keep a sum
// inside its own byte: seed 8 at x = 59 gives 320 + 236 = 556, which wraps to 44 instead of
// spilling into the top byte.
std::shared_ptr<Image> picture(int size, std::uint32_t seed) {
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    img->pixels.resize(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img->pixels[static_cast<std::size_t>(y * size + x)] = 0xFF000000u | ((seed * 40 + static_cast<std::uint32_t>(x) * 4) & 0xFF) << 16 |
                                                                  ((static_cast<std::uint32_t>(y) * 4) & 0xFF) << 8 | (seed * 25 & 0xFF);
    return img;
}

TextFieldPtr label(const std::string& text, double size, std::uint32_t color, double width) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.font = "Arial";
    f.size = size;
    f.color = color;
    f.bold = true;
    t->setDefaultTextFormat(f);
    t->setWidth(width);
    t->setHeight(size + 8);
    t->setText(text);
    // Labels stay out of mouse handling because they cover parts of what they sit on: the point
    // BM_TableClick presses is also inside the Fold button's label.
    t->setMouseEnabled(false);
    return t;
}

// Starts with clear(), like the other draw functions here, because changeEverything calls them
// again on the same Graphics and the shapes would otherwise pile up from frame to frame.
void drawFelt(Graphics& g) {
    g.clear();
    g.beginFill(0x0B3D1E);
    g.drawRect(0, 0, 1088, 640);
    g.lineStyle(12, 0x5A3A1A);
    // The gradient runs from y = 80 to y = 520, a little past the ellipse at both ends (90 to
    // 510), so the colour changes over its whole height.
    g.beginLinearGradientFill({{0, 0x1E7A46, 1}, {1, 0x0F4D2A, 1}}, {0, 80}, {0, 520});
    g.drawEllipse(120, 90, 848, 420);
    g.endFill();
}

void drawSeat(Graphics& g) {
    g.clear();
    g.beginVerticalGradientFill(0x333333, 0x111111, 0, 120);
    g.lineStyle(2, 0xC9A13B);
    g.drawRoundRect(0, 0, 150, 120, 16);
    g.endFill();
}

void drawCard(Graphics& g) {
    g.clear();
    g.lineStyle(1, 0x999999);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0, 0, 60, 84, 10);
    g.endFill();
}

// The circle is centred on the origin, so a chip's position is its middle, while seats, cards and
// buttons are placed by their top left corner. Even chips are red and odd ones blue.
void drawChip(Graphics& g, int i) {
    g.clear();
    g.lineStyle(3, 0xFFFFFF);
    g.beginFill(i % 2 ? 0x1565C0 : 0xC62828);
    g.drawCircle(0, 0, 11);
    g.endFill();
}

void drawButton(Graphics& g) {
    g.clear();
    g.beginVerticalGradientFill(0xF5C542, 0xB8860B, 0, 48);
    g.drawRoundRect(0, 0, 115, 48, 14);
    g.endFill();
}

// Builds the whole scene in its constructor and keeps handles to the objects that the benchmarks
// change later. The pointers are shared with the display tree, so a change made through a handle
// shows in the next frame drawn from the stage.
struct TableScene {
    StagePtr stage = std::make_shared<Stage>(1088, 640);
    SpritePtr foldButton;
    TextFieldPtr countdown;
    ShapePtr felt;
    std::vector<SpritePtr> seats, cards, buttons;
    std::vector<ShapePtr> chips;
    // Each label with the text it was given, so that changeEverything can set the same text again.
    // The countdown is among them.
    std::vector<std::pair<TextFieldPtr, std::string>> labels;
    TextFieldPtr log;
    std::string logHtml;

    TextFieldPtr addLabel(const SpritePtr& parent, const std::string& text, double size, std::uint32_t color, double width) {
        auto t = label(text, size, color, width);
        parent->addChild(t);
        labels.emplace_back(t, text);
        return t;
    }

    TableScene() {
        felt = std::make_shared<Shape>();
        drawFelt(felt->graphics());
        stage->addChild(felt);

        // This local array hides the member of the same name, which is why the sprites are stored
        // through this->seats below.
        const double seats[9][2] = {{470, 20}, {760, 60}, {900, 230}, {780, 420}, {470, 470}, {160, 420}, {40, 230}, {180, 60}, {620, 470}};
        for (int i = 0; i < 9; ++i) {
            auto seat = std::make_shared<Sprite>();
            seat->setName("u" + std::to_string(i));
            seat->setPosition(seats[i][0], seats[i][1]);
            drawSeat(seat->graphics());
            auto pic = std::make_shared<Bitmap>(picture(60, static_cast<std::uint32_t>(i)));
            // Centres the 60-pixel picture in the 150-pixel panel: (150 - 60) / 2 = 45. It ends at
            // y = 68, just above the name at 70.
            pic->setPosition(45, 8);
            seat->addChild(pic);
            addLabel(seat, "Jucator" + std::to_string(i + 1), 13, 0xFFFFFF, 150)->setY(70);
            addLabel(seat, "$" + std::to_string((i + 1) * 1250), 12, 0xFFEE00, 150)->setY(92);
            stage->addChild(seat);
            this->seats.push_back(seat);
        }

        for (int i = 0; i < 10; ++i) {
            auto card = std::make_shared<Sprite>();
            // Cards 0 to 4 lie in a row, 66 apart and 60 wide, so gaps of 6 remain. Cards 5 to 9
            // are only 20 apart and overlap, which makes the renderer draw covered cards too.
            card->setPosition(i < 5 ? 380 + i * 66 : 500 + (i - 5) * 20, i < 5 ? 250 : 390);
            drawCard(card->graphics());
            addLabel(card, i % 2 ? "A" : "10", 22, i % 3 ? 0xCC0000 : 0x000000, 40);
            auto suit = std::make_shared<Shape>();
            suit->graphics().beginFill(i % 3 ? 0xCC0000 : 0x000000);
            suit->graphics().drawCircle(30, 55, 12);
            card->addChild(suit);
            stage->addChild(card);
            cards.push_back(card);
        }

        for (int i = 0; i < 24; ++i) {
            auto chip = std::make_shared<Shape>();
            // Eight stacks of three chips: chip 10 has column 2 and level 1, so it sits at (420,
            // 208). Levels are 8 apart and a chip is over 22 high, so the chips of a stack
            // overlap.
            chip->setPosition(300 + (i % 8) * 60, 200 + (i / 8) * 8);
            drawChip(chip->graphics(), i);
            stage->addChild(chip);
            chips.push_back(chip);
        }

        log = std::make_shared<TextField>();
        log->setPosition(10, 500);
        log->setWidth(340);
        log->setHeight(130);
        log->setWordWrap(true);
        TextFormat lf;
        lf.size = 12;
        lf.color = 0xDDDDDD;
        log->setDefaultTextFormat(lf);
        for (int i = 0; i < 7; ++i)
            logHtml += "<font color='#ffee00'>Jucator" + std::to_string(i + 1) + "</font>: <b>raise</b> $" + std::to_string(200 * i) + "<br>";
        log->setHtmlText(logHtml);
        stage->addChild(log);

        // The turn countdown beside the buttons.
        auto timer = std::make_shared<Sprite>();
        // The label is 80 wide and so ends at x = 680, short of the first button at 700.
        timer->setPosition(600, 586);
        countdown = addLabel(timer, "0:30", 18, 0xFFFFFF, 80);
        stage->addChild(timer);

        const char* names[3] = {"Fold", "Call", "Raise"};
        for (int i = 0; i < 3; ++i) {
            auto b = std::make_shared<Sprite>();
            b->setName(names[i]);
            b->setPosition(700 + i * 125, 580);
            drawButton(b->graphics());
            addLabel(b, names[i], 18, 0x000000, 115)->setY(12);
            stage->addChild(b);
            buttons.push_back(b);
            // Kept for BM_TableClick, which listens on this button.
            if (i == 0) foldButton = b;
        }
    }

    // What a table that changes everything each frame does: every text set again, every
    // drawing drawn again, and every object on the felt moved by half a pixel (to and fro).
    void changeEverything(int frame) {
        // Even frames move right and odd ones back, so the scene never drifts however many
        // iterations run. Half a pixel is exact in a double, so no rounding error builds up
        // either.
        double dx = frame % 2 ? -0.5 : 0.5;
        auto nudge = [dx](DisplayObject& n) { n.setX(n.x() + dx); };
        drawFelt(felt->graphics());
        // The comma makes drawing and moving one loop body. Pictures and labels inside a seat are
        // not moved themselves; they go along with their parent.
        for (auto& s : seats) drawSeat(s->graphics()), nudge(*s);
        for (auto& c : cards) drawCard(c->graphics()), nudge(*c);
        for (std::size_t i = 0; i < chips.size(); ++i) drawChip(chips[i]->graphics(), static_cast<int>(i)), nudge(*chips[i]);
        for (auto& b : buttons) drawButton(b->graphics()), nudge(*b);
        for (auto& [field, text] : labels) field->setText(text);
        log->setHtmlText(logHtml);
        nudge(*log);
    }
};

// The scene with a renderer that has drawn it and settled (its drawings cached).
struct SettledTable {
    TableScene scene;
    Renderer renderer{1088, 640};
    SettledTable() {
        for (int i = 0; i < 4; ++i) renderer.renderChanges(*scene.stage);
    }
    // Draws what changed and returns the area the renderer reports, which gives the benchmarks a
    // result to hand to DoNotOptimize.
    std::size_t frame() { return static_cast<std::size_t>(renderer.renderChanges(*scene.stage).area()); }
};

using benchframes::timeFrames;

void BM_FramePixelCopy(benchmark::State& state) { benchframes::timePixelCopy(state, 1088, 640); }
// With UseManualTime the library takes the times that timeFrames reports through SetIterationTime,
// not those of the whole loop. The five repetitions are reported only as aggregates such as mean
// and median.
BENCHMARK(BM_FramePixelCopy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameUnchanged(benchmark::State& state) {
    SettledTable table;
    timeFrames(state, [&] { benchmark::DoNotOptimize(table.frame()); });
}
BENCHMARK(BM_FrameUnchanged)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameCountdownChanged(benchmark::State& state) {
    SettledTable table;
    int second = 0;
    timeFrames(state, [&] {
        // Runs 1, 2, up to 59, then 0, so the text differs from the one before in every frame, the
        // first included ("0:30" to "0:01"). Single digits get a leading zero: 7 becomes "0:07".
        second = (second + 1) % 60;
        table.scene.countdown->setText("0:" + std::string(second < 10 ? "0" : "") + std::to_string(second));
        benchmark::DoNotOptimize(table.frame());
    });
}
BENCHMARK(BM_FrameCountdownChanged)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameEverythingChanged(benchmark::State& state) {
    SettledTable table;
    int frame = 0;
    // The changes are made inside the timed function, so redrawing the shapes and setting the
    // texts count as part of the frame.
    timeFrames(state, [&] {
        table.scene.changeEverything(frame++);
        benchmark::DoNotOptimize(table.frame());
    });
}
// The main figure is in milliseconds here, but the p50_us and p99_us counters stay in
// microseconds.
BENCHMARK(BM_FrameEverythingChanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole scene drawn from scratch each time, without following changes.
void BM_TableFrame(benchmark::State& state) {
    TableScene scene;
    Renderer renderer(1088, 640);
    renderer.render(*scene.stage);  // text layouts are built once, then cached
    for (auto _ : state) {
        renderer.render(*scene.stage);
        benchmark::DoNotOptimize(renderer.pixels());
    }
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TableClick(benchmark::State& state) {
    TableScene scene;
    int clicks = 0;
    // Counts clicks that arrive, for the check after the loop.
    scene.foldButton->addEventListener(events::kClick, [&](Event&) { ++clicks; });
    for (auto _ : state) {
        // The Fold button covers x 700 to 815 and y 580 to 628, so this point is inside it. Press
        // and release at one point make one click; moving the button means changing both calls.
        scene.stage->pointerDown(740, 600);
        scene.stage->pointerUp(740, 600);
    }
    // A click that misses could be cheaper than one that hits, so a count other than one per
    // iteration reports an error instead of a misleading time.
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("click missed the button");
}
BENCHMARK(BM_TableClick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
