// Fuzzes the HTML reader of text fields: any bytes must come back as text with runs that
// cover it in order, paragraphs inside it and link indexes that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/display/HtmlText.h"
#include "platform/display/StyleSheet.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void verify(const platform::HtmlText& h) {
    std::size_t at = 0;
    for (const auto& r : h.runs) {
        check(r.start == at && r.end > r.start && r.end <= h.text.size());
        check(r.link >= -1 && r.link < static_cast<int>(h.links.size()));
        at = r.end;
    }
    check(at == h.text.size());
    check(!h.paragraphs.empty());
    for (const auto& p : h.paragraphs) check(p.start <= p.end && p.end <= h.text.size());
    check(platform::validUtf8(h.text) == h.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line, when it looks like a style sheet, styles the rest.
    static const platform::StyleSheet sheet = platform::StyleSheet::parse(
        ".eu { color: #ffffff; textAlign: right; marginLeft: 115; } .el { color: #ffff00; } .b { fontWeight: bold; fontSize: 20 }");
    verify(platform::parseHtmlText(input, &sheet));
    verify(platform::plainText(input));
    std::size_t nl = input.find('\n');
    if (nl != std::string_view::npos && nl < 512) {
        platform::StyleSheet own = platform::StyleSheet::parse(input.substr(0, nl));
        verify(platform::parseHtmlText(input.substr(nl + 1), &own));
    }
    return 0;
}
