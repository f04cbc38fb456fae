// One frame of a table-like scene on the 1088 x 640 design stage: the felt, nine seat
// panels with pictures and names, ten cards, chips, a seven-line text log and three
// buttons; and a click hit-tested on that scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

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
    t->setMouseEnabled(false);
    return t;
}

struct TableScene {
    StagePtr stage = std::make_shared<Stage>(1088, 640);
    SpritePtr foldButton;

    TableScene() {
        auto felt = std::make_shared<Shape>();
        felt->graphics().beginFill(0x0B3D1E);
        felt->graphics().drawRect(0, 0, 1088, 640);
        felt->graphics().lineStyle(12, 0x5A3A1A);
        felt->graphics().beginLinearGradientFill({{0, 0x1E7A46, 1}, {1, 0x0F4D2A, 1}}, {0, 80}, {0, 520});
        felt->graphics().drawEllipse(120, 90, 848, 420);
        felt->graphics().endFill();
        stage->addChild(felt);

        const double seats[9][2] = {{470, 20}, {760, 60}, {900, 230}, {780, 420}, {470, 470}, {160, 420}, {40, 230}, {180, 60}, {620, 470}};
        for (int i = 0; i < 9; ++i) {
            auto seat = std::make_shared<Sprite>();
            seat->setName("u" + std::to_string(i));
            seat->setPosition(seats[i][0], seats[i][1]);
            seat->graphics().beginVerticalGradientFill(0x333333, 0x111111, 0, 120);
            seat->graphics().lineStyle(2, 0xC9A13B);
            seat->graphics().drawRoundRect(0, 0, 150, 120, 16);
            seat->graphics().endFill();
            auto pic = std::make_shared<Bitmap>(picture(60, static_cast<std::uint32_t>(i)));
            pic->setPosition(45, 8);
            seat->addChild(pic);
            seat->addChild(label("Jucator" + std::to_string(i + 1), 13, 0xFFFFFF, 150))->setY(70);
            seat->addChild(label("$" + std::to_string((i + 1) * 1250), 12, 0xFFEE00, 150))->setY(92);
            stage->addChild(seat);
        }

        for (int i = 0; i < 10; ++i) {
            auto card = std::make_shared<Sprite>();
            card->setPosition(i < 5 ? 380 + i * 66 : 500 + (i - 5) * 20, i < 5 ? 250 : 390);
            card->graphics().lineStyle(1, 0x999999);
            card->graphics().beginFill(0xFFFFFF);
            card->graphics().drawRoundRect(0, 0, 60, 84, 10);
            card->graphics().endFill();
            card->addChild(label(i % 2 ? "A" : "10", 22, i % 3 ? 0xCC0000 : 0x000000, 40));
            auto suit = std::make_shared<Shape>();
            suit->graphics().beginFill(i % 3 ? 0xCC0000 : 0x000000);
            suit->graphics().drawCircle(30, 55, 12);
            card->addChild(suit);
            stage->addChild(card);
        }

        for (int i = 0; i < 24; ++i) {
            auto chip = std::make_shared<Shape>();
            chip->setPosition(300 + (i % 8) * 60, 200 + (i / 8) * 8);
            chip->graphics().lineStyle(3, 0xFFFFFF);
            chip->graphics().beginFill(i % 2 ? 0x1565C0 : 0xC62828);
            chip->graphics().drawCircle(0, 0, 11);
            chip->graphics().endFill();
            stage->addChild(chip);
        }

        auto log = std::make_shared<TextField>();
        log->setPosition(10, 500);
        log->setWidth(340);
        log->setHeight(130);
        log->setWordWrap(true);
        TextFormat lf;
        lf.size = 12;
        lf.color = 0xDDDDDD;
        log->setDefaultTextFormat(lf);
        std::string html;
        for (int i = 0; i < 7; ++i)
            html += "<font color='#ffee00'>Jucator" + std::to_string(i + 1) + "</font>: <b>raise</b> $" + std::to_string(200 * i) + "<br>";
        log->setHtmlText(html);
        stage->addChild(log);

        const char* names[3] = {"Fold", "Call", "Raise"};
        for (int i = 0; i < 3; ++i) {
            auto b = std::make_shared<Sprite>();
            b->setName(names[i]);
            b->setPosition(700 + i * 125, 580);
            b->graphics().beginVerticalGradientFill(0xF5C542, 0xB8860B, 0, 48);
            b->graphics().drawRoundRect(0, 0, 115, 48, 14);
            b->graphics().endFill();
            b->addChild(label(names[i], 18, 0x000000, 115))->setY(12);
            stage->addChild(b);
            if (i == 0) foldButton = b;
        }
    }
};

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
    scene.foldButton->addEventListener(events::kClick, [&](Event&) { ++clicks; });
    for (auto _ : state) {
        scene.stage->pointerDown(740, 600);
        scene.stage->pointerUp(740, 600);
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("click missed the button");
}
BENCHMARK(BM_TableClick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
