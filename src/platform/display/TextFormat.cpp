/*
 * Layers text formats and maps face names to DejaVu families. merge lets the set fields of the
 * upper format win, and resolved lays a format over a complete set of defaults, so its result has
 * no unset field among those it fills.
 */
#include "platform/display/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace platform {

void TextFormat::merge(const TextFormat& o) {
    // Presence is tested, not the value, so bold set to false or a margin of 0 still overrides.
    if (o.font) font = o.font;
    if (o.size) size = o.size;
    if (o.color) color = o.color;
    if (o.bold) bold = o.bold;
    if (o.italic) italic = o.italic;
    if (o.underline) underline = o.underline;
    if (o.align) align = o.align;
    if (o.leading) leading = o.leading;
    if (o.letterSpacing) letterSpacing = o.letterSpacing;
    if (o.leftMargin) leftMargin = o.leftMargin;
    if (o.rightMargin) rightMargin = o.rightMargin;
    if (o.background) background = o.background;
}

TextFormat TextFormat::resolved() const {
    TextFormat r;
    r.font = std::string("Arial");
    r.size = 12.0;
    r.color = 0u;
    r.bold = false;
    r.italic = false;
    r.underline = false;
    r.align = TextAlign::Left;
    r.leading = 0.0;
    r.letterSpacing = 0.0;
    r.leftMargin = 0.0;
    r.rightMargin = 0.0;
    r.merge(*this);
    return r;
}

std::string systemFontFamily(const std::string& face) {
    std::string f;
    for (char c : face) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A DejaVu face passes through as written, whatever its case. The lists below need the full
    // name: "Georgia" gives the serif family, "Georgia Bold" the sans one.
    if (f.rfind("dejavu", 0) == 0) return face;
    static const char* const kSerif[] = {"times", "times new roman", "georgia", "serif", "_serif", "garamond"};
    static const char* const kMono[] = {"courier", "courier new", "monospace", "_typewriter", "consolas", "lucida console"};
    for (const char* s : kSerif)
        if (f == s) return "DejaVu Serif";
    for (const char* s : kMono)
        if (f == s) return "DejaVu Sans Mono";
    // Arial, Verdana, Tahoma, Helvetica, _sans and any face this system lacks.
    return "DejaVu Sans";
}

}  // namespace platform
