/*
 * Converts between name/value pairs and form-encoded text. decode() trims and checks the raw text,
 * splits it at "&" and at the first "=", unescapes both halves and then checks the resulting
 * bytes, so one bad field rejects the whole reply. Its result keeps every pair in order as well as
 * a map with the last value of each name, and toValue() merges the two into one object.
 */
#include "platform/net/FormCodec.h"

#include <string_view>
#include <unordered_set>

namespace platform {

// For a=1&b=2&a=3 the result is a=3, b=2: first position, last value. Each name in `pairs` must
// also be in `values`, as decode() ensures, because at() throws on a missing one.
Value FormData::toValue() const {
    // The map knows each name's last value; a name is appended at its first appearance. A
    // search of the object per pair would make a reply of many names cost their square.
    ValueObject object;
    object.reserve(values.size());
    // Holds views into the names in `pairs`, which must not change while this runs.
    std::unordered_set<std::string_view> placed;
    placed.reserve(values.size());
    for (const auto& pair : pairs)
        if (placed.insert(pair.first).second) object.append(pair.first, Value(values.at(pair.first)));
    return Value(std::move(object));
}

namespace form {
namespace {

// Plain ASCII ranges keep the result independent of the locale; every other byte, the space
// included, gets escaped.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned cp;
        // Lead bytes C0 and C1 could only start overlong forms, and 80 to BF are continuation
        // bytes, so none of them is accepted here.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid, and the loop below relies on all
        // `len` bytes being there.
        if (s.size() - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            // Each continuation byte adds six bits: C3 A9 gives 3 shifted left by 6, plus 29 hex,
            // which is U+00E9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // The lead byte alone does not exclude these: E0 80 80 yields 0, ED A0 80 yields the
        // surrogate D800, and F4 90 80 80 yields 110000 hex.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Tabs and line breaks count as control characters; bytes from 80 hex up do not, so UTF-8 text
// passes.
bool hasControl(std::string_view s) {
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

}  // namespace

// Works byte by byte, so U+00E9 in UTF-8 becomes %C3%A9. A space becomes %20, not "+";
// decodeComponent() accepts both.
std::string encodeComponent(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string encode(const FormPairs& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Even a pair with an empty name and value leaves "=" behind, so `out` is empty only
        // before the first pair.
        if (!out.empty()) out.push_back('&');
        out += encodeComponent(name);
        out.push_back('=');
        out += encodeComponent(value);
    }
    return out;
}

// Text is decoded once and not scanned again: "%2541" gives "%41", not "A". The result may hold
// any byte, NUL included, so decode() checks it afterwards.
std::string decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int hi = -1, lo = -1;
        // Both digits must lie within the text; a trailing "%4" is kept as it stands.
        if (c == '%' && i + 2 < text.size()) {
            hi = hexValue(text[i + 1]);
            lo = hexValue(text[i + 2]);
        }
        if (c == '+') {
            out.push_back(' ');
        } else if (hi >= 0 && lo >= 0) {
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);  // a "%" without two hexadecimal digits is a plain "%"
        }
    }
    return out;
}

// Empty text is a valid reply without fields. Repeated names each count towards maxFields, while
// empty segments, as in "a=1&&b=2", do not.
FormDecodeResult decode(std::string_view text, std::size_t maxFields) {
    auto fail = [](std::string why) { return FormDecodeResult{std::nullopt, "not a form-encoded reply: " + why}; };

    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '<') return fail("HTML or XML text");
    // This looks at the raw text after trimming, so a final line break is accepted but one in the
    // middle is not, unless it is escaped.
    if (hasControl(text)) return fail("control characters");

    FormData data;
    std::size_t start = 0;
    // The last segment ends at text.size(), which sets `start` one past it and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view segment = text.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        if (data.pairs.size() == maxFields) return fail("more than " + std::to_string(maxFields) + " fields");

        // Only the first "=" splits: "a=b=c" is the name "a" with the value "b=c". Without any
        // "=", the whole segment is a name with an empty value.
        std::size_t eq = segment.find('=');
        std::string_view rawName = segment.substr(0, eq);
        std::string_view rawValue = eq == std::string_view::npos ? std::string_view() : segment.substr(eq + 1);
        if (rawName.empty()) return fail("a value without a name");
        // Turns away ordinary prose such as an error sentence; a space written as "+" or "%20"
        // passes.
        if (rawName.find(' ') != std::string_view::npos) return fail("a name with spaces");

        std::string name = decodeComponent(rawName);
        std::string value = decodeComponent(rawValue);
        // Escaped line breaks are text (notices have them); a NUL never is.
        if (name.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
            return fail("an escaped NUL byte");
        // Checked after decoding, because escapes can produce bytes that the raw text did not
        // show.
        if (!validUtf8(name) || !validUtf8(value)) return fail("text that is not UTF-8");

        // The map takes its copy first, since the next line moves both strings away. A repeated
        // name overwrites the earlier value.
        data.values[name] = value;
        data.pairs.emplace_back(std::move(name), std::move(value));
    }
    return FormDecodeResult{std::move(data), {}};
}

}  // namespace form
}  // namespace platform
