// Text-field HTML read per second: a megabyte of server markup (fonts, links, breaks), the same
// size of plain text as the yardstick, and a megabyte of tags that never close properly, each
// "<" of which starts a tag that fails at its end. All three should run at a similar speed.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/HtmlText.h"

using namespace platform;

namespace {

std::string repeatTo(const std::string& unit, std::size_t size) {
    std::string out;
    while (out.size() < size) out += unit;
    return out;
}

const std::string& input(int kind) {
    static const std::string markup = repeatTo(
        "<font color=\"#FFCC00\" size=\"14\"><b>player7</b></font>: nice hand &amp; well played<br/>"
        "<a href=\"event:openProfile,7\"><u>profile</u></a> <p align=\"center\">Table 3</p>\n",
        1u << 20);
    static const std::string plain(1u << 20, 'x');
    static const std::string failing = [] {
        std::string unit;
        while (unit.size() < 1000) unit += "<b a=";
        return repeatTo(unit + ">", 1u << 20);
    }();
    return kind == 0 ? markup : kind == 1 ? plain : failing;
}

void BM_ParseHtmlText(benchmark::State& state) {
    const std::string& text = input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HtmlText h = parseHtmlText(text);
        benchmark::DoNotOptimize(h);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseHtmlText)->ArgName("markup0_plain1_failing2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
