/*
 * Turns a small subset of CSS into text formats stored by class name. The parser cuts the input
 * into blocks, hands each declaration to applyProperty to fill one format, then stores that format
 * under every selector of the block. Unknown properties and unreadable colours or numbers are
 * skipped without an error, so the rest of the block still counts. Lookup and storage both ignore
 * one leading dot, so ".a" and "a" name the same style.
 */
#include "platform/display/StyleSheet.h"

#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Dropping hyphens as well as case lets "font-size" and "fontSize" both match "fontsize".
std::string lower(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '-') r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Accepts only "#" with three or six hex digits; out is written only on success.
bool parseColor(std::string_view v, std::uint32_t& out) {
    v = trim(v);
    if (v.empty() || v.front() != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 3) return false;
    std::uint32_t c = 0;
    for (char ch : v) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        c = c * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::tolower(ch) - 'a' + 10);
    }
    // Doubles each digit of the short form: "#F80" is read as 0xF80 and becomes 0xFF8800.
    if (v.size() == 3) c = ((c & 0xF00) << 12 | (c & 0xF00) << 8) | ((c & 0xF0) << 8 | (c & 0xF0) << 4) | ((c & 0xF) << 4 | (c & 0xF));
    out = c;
    return true;
}

bool parseNumber(std::string_view v, double& out) {
    // The copy gives strtod the terminating null that a string_view does not guarantee.
    std::string s(trim(v));
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
    if (s.empty() || s.size() > 32) return false;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // Trailing characters fail the whole number, so "12em" is refused. The negated range test also
    // turns away NaN, for which both comparisons are false.
    if (end != s.c_str() + s.size() || !(d > -1e6 && d < 1e6)) return false;
    out = d;
    return true;
}

void applyProperty(TextFormat& f, std::string_view name, std::string_view value) {
    std::string n = lower(trim(name));
    // Only for keyword values. Numbers and font names must use the raw value, since lower() would
    // turn "-2" into "2" and strip hyphens and capitals from a face name.
    std::string v = lower(trim(value));
    std::uint32_t c = 0;
    double d = 0;
    if (n == "color") {
        if (parseColor(value, c)) f.color = c;
    } else if (n == "backgroundcolor" || n == "background") {
        if (parseColor(value, c)) f.background = c;
    } else if (n == "fontsize") {
        if (parseNumber(value, d) && d > 0 && d < 1000) f.size = d;
    } else if (n == "fontfamily") {
        std::string face(trim(value));
        // Only the first face of a fallback list is kept, without its quotes: "'My Font', serif"
        // gives My Font.
        if (auto comma = face.find(','); comma != std::string::npos) face.resize(comma);
        while (!face.empty() && (face.front() == '"' || face.front() == '\'')) face.erase(0, 1);
        while (!face.empty() && (face.back() == '"' || face.back() == '\'')) face.pop_back();
        if (!face.empty()) f.font = face;
    } else if (n == "fontweight") {
        // Any other value assigns false instead of leaving the field alone; italic and underline
        // work the same way.
        f.bold = v == "bold";
    } else if (n == "fontstyle") {
        f.italic = v == "italic";
    } else if (n == "textdecoration") {
        f.underline = v == "underline";
    } else if (n == "textalign") {
        if (v == "left") f.align = TextAlign::Left;
        else if (v == "center") f.align = TextAlign::Center;
        else if (v == "right") f.align = TextAlign::Right;
    } else if (n == "marginleft") {
        if (parseNumber(value, d) && d >= 0) f.leftMargin = d;
    } else if (n == "marginright") {
        if (parseNumber(value, d) && d >= 0) f.rightMargin = d;
    } else if (n == "leading") {
        if (parseNumber(value, d)) f.leading = d;
    } else if (n == "letterspacing") {
        if (parseNumber(value, d)) f.letterSpacing = d;
    }
}

}  // namespace

// Replaces the whole format stored for the class; combining with earlier rules is done in parse.
void StyleSheet::setStyle(std::string_view className, TextFormat format) {
    if (!className.empty() && className.front() == '.') className.remove_prefix(1);
    styles_[std::string(className)] = std::move(format);
}

// The pointer refers to the sheet's own entry, so it must not outlive the sheet. Null means the
// class is unknown.
const TextFormat* StyleSheet::style(std::string_view className) const {
    if (!className.empty() && className.front() == '.') className.remove_prefix(1);
    auto it = styles_.find(className);
    return it == styles_.end() ? nullptr : &it->second;
}

StyleSheet StyleSheet::parse(std::string_view css) {
    StyleSheet sheet;
    std::size_t pos = 0;
    while (pos < css.size()) {
        std::size_t open = css.find('{', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = css.find('}', open);
        // A block without its closing brace ends parsing; the blocks before it are kept.
        if (close == std::string_view::npos) break;
        std::string_view selectors = css.substr(pos, open - pos);
        std::string_view body = css.substr(open + 1, close - open - 1);
        pos = close + 1;
        TextFormat f;
        std::size_t p = 0;
        while (p < body.size()) {
            std::size_t semi = body.find(';', p);
            // The last declaration needs no semicolon.
            if (semi == std::string_view::npos) semi = body.size();
            std::string_view decl = body.substr(p, semi - p);
            p = semi + 1;
            std::size_t colon = decl.find(':');
            if (colon == std::string_view::npos) continue;
            applyProperty(f, decl.substr(0, colon), decl.substr(colon + 1));
        }
        std::size_t s = 0;
        // Ends because s moves past the size after the last name; the empty piece after a trailing
        // comma is skipped below.
        while (s <= selectors.size()) {
            std::size_t comma = selectors.find(',', s);
            if (comma == std::string_view::npos) comma = selectors.size();
            std::string_view name = trim(selectors.substr(s, comma - s));
            if (!name.empty()) {
                // A class named in several blocks collects their properties: ".a{color:#F00}" then
                // ".a{font-size:12}" leaves it with both.
                TextFormat merged = sheet.style(name) ? *sheet.style(name) : TextFormat{};
                merged.merge(f);
                sheet.setStyle(name, merged);
            }
            s = comma + 1;
        }
    }
    return sheet;
}

}  // namespace platform
