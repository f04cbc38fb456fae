/*
 * Turns a small subset of HTML, or plain text, into one UTF-8 string with runs, paragraphs and
 * links that describe it by byte offset. Input is first made valid UTF-8; then Reader goes through
 * it once, with readTag and readEntity recognising markup and handleTag keeping a stack of open
 * formats. Text takes the format and link on top of that stack at the moment it is appended, so
 * gathered text must be flushed before a tag is handled. Markup that can't be read stays in the
 * text as typed.
 */
#include "platform/display/HtmlText.h"

#include <cctype>
#include <cstdlib>
#include <cstdint>

namespace platform {

namespace {

// Refuses zero, the surrogate range, which UTF-8 may not encode, and values beyond the last
// Unicode code point.
bool validCodePoint(std::uint32_t cp) { return cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast matters: std::tolower is undefined for negative values, which bytes above 0x7F may
    // be in a plain char.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool parseHexColor(std::string_view v, std::uint32_t& out) {
    if (!v.empty() && v.front() == '#') v.remove_prefix(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2);
    else return false;
    // Exactly six digits after "#" or "0x": "#FF8000" is taken, the short "#F80" is not. `out` is
    // written only on success.
    if (v.size() != 6) return false;
    std::uint32_t c = 0;
    for (char ch : v) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        c = c * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::tolower(ch) - 'a' + 10);
    }
    out = c;
    return true;
}

struct Attribute {
    std::string name;
    std::string value;
};

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::vector<Attribute> attributes;
    // Names are stored in lower case, so ask in lower case; of duplicates the first wins. The
    // pointer lives no longer than the tag.
    const std::string* attr(std::string_view n) const {
        for (const auto& a : attributes)
            if (a.name == n) return &a.value;
        return nullptr;
    }
};

bool isKnownTag(const std::string& n) {
    return n == "b" || n == "i" || n == "u" || n == "br" || n == "font" || n == "p" || n == "a" || n == "span";
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

// Reads the inside of "<...>"; false when it is not a well-formed tag of the subset.
bool readTag(std::string_view inner, Tag& tag) {
    // A failed read can leave `tag` half filled, so the caller passes a fresh one each time and
    // ignores it on false.
    std::size_t p = 0;
    if (p < inner.size() && inner[p] == '/') {
        tag.closing = true;
        ++p;
    }
    std::size_t nameStart = p;
    while (p < inner.size() && std::isalpha(static_cast<unsigned char>(inner[p]))) ++p;
    if (p == nameStart) return false;
    tag.name = lower(inner.substr(nameStart, p - nameStart));
    if (!isKnownTag(tag.name)) return false;
    // The letters must make up the whole name: in "b1" they spell the known tag "b", but the "1"
    // right after it refuses the tag.
    if (p < inner.size() && !std::isspace(static_cast<unsigned char>(inner[p])) && inner[p] != '/') return false;
    while (true) {
        while (p < inner.size() && std::isspace(static_cast<unsigned char>(inner[p]))) ++p;
        if (p >= inner.size()) break;
        if (inner[p] == '/') {
            ++p;
            while (p < inner.size() && std::isspace(static_cast<unsigned char>(inner[p]))) ++p;
            // A slash may only be followed by spaces, as in "br /".
            if (p != inner.size()) return false;
            tag.selfClosing = true;
            break;
        }
        std::size_t an = p;
        while (p < inner.size() && isNameChar(inner[p])) ++p;
        // Besides refusing a nameless attribute, this ensures that each round of the loop moves
        // on.
        if (p == an) return false;
        Attribute a{lower(inner.substr(an, p - an)), ""};
        while (p < inner.size() && std::isspace(static_cast<unsigned char>(inner[p]))) ++p;
        if (p < inner.size() && inner[p] == '=') {
            ++p;
            while (p < inner.size() && std::isspace(static_cast<unsigned char>(inner[p]))) ++p;
            if (p >= inner.size()) return false;
            if (inner[p] == '\'' || inner[p] == '"') {
                char q = inner[p++];
                std::size_t end = inner.find(q, p);
                // `inner` ends at the first ">", so a quoted value can't contain one: its closing
                // quote is then not found here.
                if (end == std::string_view::npos) return false;
                a.value = std::string(inner.substr(p, end - p));
                p = end + 1;
            } else {
                std::size_t vs = p;
                // An unquoted value ends at a space or slash: "size=12/" gives "12" and a
                // self-closing tag. A value with a slash inside must be quoted.
                while (p < inner.size() && !std::isspace(static_cast<unsigned char>(inner[p])) && inner[p] != '/') {
                    // A "<" outside quotes starts the next tag: refusing it here keeps every
                    // failed tag as short as the distance to the next "<", so a run of tags
                    // that never close costs what plain text does.
                    if (inner[p] == '<') return false;
                    ++p;
                }
                a.value = std::string(inner.substr(vs, p - vs));
            }
        }
        // Attributes past the sixteenth are still checked for form but not kept.
        if (tag.attributes.size() < 16) tag.attributes.push_back(std::move(a));
    }
    return !(tag.closing && tag.selfClosing);
}

// The value of "&...;" at the start of `s` (s[0] == '&'); 0 bytes used when it is none.
std::size_t readEntity(std::string_view s, std::string& out) {
    // Returns the bytes used including "&" and ";", so "&lt;" gives 4. Nothing is appended to
    // `out` unless the entity is recognised, so on 0 the caller can keep the "&" as text.
    std::size_t semi = s.find(';', 1);
    if (semi == std::string_view::npos || semi > 12) return 0;
    std::string_view name = s.substr(1, semi - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name == "nbsp") appendUtf8(out, 0xA0);
    else if (name.size() >= 2 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) return 0;
        std::uint32_t cp = 0;
        for (char c : digits) {
            if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !std::isdigit(static_cast<unsigned char>(c))) return 0;
            int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
            cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
            // Checked after each digit, so the next multiplication can't overflow 32 bits.
            // "&#x41;" goes 4, then 4 * 16 + 1 = 65, the letter A.
            if (cp > 0x10FFFF) return 0;
        }
        if (!validCodePoint(cp)) return 0;
        appendUtf8(out, cp);
    } else {
        return 0;
    }
    return semi + 1;
}

class Reader {
public:
    Reader(const StyleSheet* styles) : styles_(styles) {
        // The base entry stays on the stack throughout, so back() is valid with no tag open; the
        // first paragraph does the same for the paragraph list.
        stack_.push_back(Open{"", TextFormat{}, -1});
        out_.paragraphs.push_back(TextParagraph{});
    }

    // Good for one call per Reader, since the result is moved out at the end.
    HtmlText read(std::string_view html) {
        std::size_t i = 0;
        // Zero counts as used up, so the first "<" searches; npos means that no ">" is left and
        // stops further searches.
        std::size_t nextClose = 0;
        std::string literal;
        auto flushLiteral = [&] {
            if (!literal.empty()) {
                appendText(literal);
                literal.clear();
            }
        };
        while (i < html.size()) {
            char c = html[i];
            if (c == '<') {
                // The next ">" is found once and reused by every "<" before it, so a run of
                // "<" without ">" stays linear.
                if (nextClose != std::string_view::npos && nextClose <= i) nextClose = html.find('>', i + 1);
                std::size_t close = nextClose;
                // Only the local copy is given up; nextClose still holds for a later "<" that is
                // nearer to the same ">".
                if (close != std::string_view::npos && close - i > kMaxTagLength) close = std::string_view::npos;
                Tag tag;
                if (close != std::string_view::npos && readTag(html.substr(i + 1, close - i - 1), tag)) {
                    flushLiteral();
                    handleTag(tag);
                    i = close + 1;
                    continue;
                }
                // Just the "<" becomes text and reading goes on right after it, so in "<x><b>" the
                // second tag is still found.
                literal += '<';
                ++i;
            } else if (c == '&') {
                // The decoded character goes straight to the text and is not read again:
                // "&lt;b&gt;" shows as "<b>" and opens nothing.
                std::size_t used = readEntity(html.substr(i, 16), literal);
                if (used == 0) {
                    literal += '&';
                    ++i;
                } else {
                    i += used;
                }
            } else if (c == '\r' || c == '\n') {
                flushLiteral();
                lineBreak();
                // A pair of "\r\n" is a single break.
                i += (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
            } else {
                literal += c;
                ++i;
            }
        }
        flushLiteral();
        // lineBreak ends the earlier paragraphs; the last one has no break after it and is ended
        // here.
        out_.paragraphs.back().end = out_.text.size();
        return std::move(out_);
    }

private:
    static constexpr std::size_t kMaxTagLength = 1024;

    // `format` is complete, inherited parts included, so the top entry alone decides how text
    // looks and closing a tag needs only a pop.
    struct Open {
        std::string tag;
        TextFormat format;
        int link;
    };

    void addRun(std::size_t start, std::size_t end) {
        const Open& top = stack_.back();
        if (!out_.runs.empty()) {
            TextRun& last = out_.runs.back();
            // Text that continues with the same look extends the last run: "<b>x</b><b>y</b>"
            // gives one bold run from 0 to 2. Neighbouring links stay apart, as each has its own
            // index.
            if (last.end == start && last.link == top.link && last.format == top.format) {
                last.end = end;
                return;
            }
        }
        out_.runs.push_back(TextRun{start, end, top.format, top.link});
    }

    void appendText(const std::string& s) {
        // The break after a closed paragraph waits until more text comes: "<p>a</p>b" gives
        // "a\nb", while "<p>a</p>" alone gets no empty line at its end.
        if (pendingBreak_) {
            pendingBreak_ = false;
            lineBreak();
        }
        std::size_t start = out_.text.size();
        out_.text += s;
        addRun(start, out_.text.size());
    }

    void lineBreak() {
        pendingBreak_ = false;
        std::size_t at = out_.text.size();
        out_.text += '\n';
        // The newline belongs to a run but to no paragraph: "a\nb" has runs over 0 to 3 and
        // paragraphs 0 to 1 and 2 to 3.
        addRun(at, at + 1);
        out_.paragraphs.back().end = at;
        out_.paragraphs.push_back(TextParagraph{at + 1, at + 1, TextFormat{}});
    }

    bool paragraphHasText() const { return out_.text.size() > out_.paragraphs.back().start; }

    // A class's alignment and margins shape the paragraph it starts in, unless set already.
    void applyParagraphFormat(const TextFormat& f) {
        TextFormat& p = out_.paragraphs.back().format;
        if (f.align && !p.align) p.align = f.align;
        if (f.leftMargin && !p.leftMargin) p.leftMargin = f.leftMargin;
        if (f.rightMargin && !p.rightMargin) p.rightMargin = f.rightMargin;
        if (f.leading && !p.leading) p.leading = f.leading;
    }

    const TextFormat* classStyle(const Tag& tag) const {
        const std::string* cls = tag.attr("class");
        if (!cls || !styles_) return nullptr;
        return styles_->style(*cls);
    }

    void handleTag(const Tag& tag) {
        if (tag.name == "br") {
            if (!tag.closing) {
                // The waiting break comes first, then the tag's own: "<p>a</p><br>b" gives
                // "a\n\nb".
                if (pendingBreak_) lineBreak();
                lineBreak();
            }
            return;
        }
        if (tag.closing) {
            // Closes the nearest open tag of that name together with those opened inside it: in
            // "<b><i>x</b>y" the "y" is plain. The loop stops before index 0, the base entry.
            for (std::size_t k = stack_.size(); k-- > 1;) {
                if (stack_[k].tag == tag.name) {
                    stack_.resize(k);
                    if (tag.name == "p" && paragraphHasText()) pendingBreak_ = true;
                    return;
                }
            }
            return;  // nothing of that name is open
        }
        if (tag.selfClosing) return;
        // The base entry counts in the size, so up to kMaxHtmlDepth tags can be open; a deeper one
        // is dropped and its text keeps the format around it.
        if (static_cast<int>(stack_.size()) > kMaxHtmlDepth) return;
        Open next{tag.name, stack_.back().format, stack_.back().link};
        if (tag.name == "b") next.format.bold = true;
        else if (tag.name == "i") next.format.italic = true;
        else if (tag.name == "u") next.format.underline = true;
        else if (tag.name == "font") {
            std::uint32_t c = 0;
            if (const std::string* v = tag.attr("color"); v && parseHexColor(*v, c)) next.format.color = c;
            // The value must begin with a digit, so "+2" is ignored, while "12px" is read as 12.
            if (const std::string* v = tag.attr("size"); v && !v->empty() && v->size() < 8 && std::isdigit(static_cast<unsigned char>((*v)[0]))) {
                double d = std::strtod(v->c_str(), nullptr);
                if (d > 0 && d < 1000) next.format.size = d;
            }
            if (const std::string* v = tag.attr("face"); v && !v->empty()) {
                std::string face = *v;
                // Of a list of faces only the first is kept.
                if (auto comma = face.find(','); comma != std::string::npos) face.resize(comma);
                if (!face.empty()) next.format.font = face;
            }
        } else if (tag.name == "span") {
            if (const TextFormat* f = classStyle(tag)) {
                next.format.merge(*f);
                applyParagraphFormat(*f);
            }
        } else if (tag.name == "p") {
            // Must come before applyParagraphFormat, or the format would go to the paragraph being
            // left. lineBreak also clears the waiting break, so "</p><p>" makes one break, not
            // two.
            if (paragraphHasText() || pendingBreak_) lineBreak();
            TextFormat para;
            if (const TextFormat* f = classStyle(tag)) {
                next.format.merge(*f);
                para = *f;
            }
            // Read after the class, so the attribute overrides the class's alignment; an unknown
            // value leaves that as it was.
            if (const std::string* v = tag.attr("align")) {
                std::string a = lower(*v);
                if (a == "left") para.align = TextAlign::Left;
                else if (a == "center") para.align = TextAlign::Center;
                else if (a == "right") para.align = TextAlign::Right;
            }
            applyParagraphFormat(para);
        } else if (tag.name == "a") {
            const std::string* href = tag.attr("href");
            // Without an href, or once the list is full, the text keeps the link of the enclosing
            // tag, if there is one.
            if (href && out_.links.size() < 10000) {
                out_.links.push_back(TextLink{*href});
                next.link = static_cast<int>(out_.links.size()) - 1;
            }
        }
        // Alignment and margins are paragraph matters; characters keep the rest.
        next.format.align.reset();
        next.format.leftMargin.reset();
        next.format.rightMargin.reset();
        stack_.push_back(std::move(next));
    }

    const StyleSheet* styles_;
    std::vector<Open> stack_;
    HtmlText out_;
    bool pendingBreak_ = false;
};

}  // namespace

// The prefix matches in either case: "Event:open" is an event with the text "open".
bool TextLink::isEvent() const { return href.size() >= 6 && lower(std::string_view(href).substr(0, 6)) == "event:"; }

std::string TextLink::eventText() const { return isEvent() ? href.substr(6) : href; }

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0, min = 0;
        // The lead byte gives the length and `min`, the smallest code point that needs that
        // length. A stray continuation byte matches no case and leaves the length at 0.
        if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cb & 0x3F);
        }
        // Below `min` the sequence is longer than its character needs, which UTF-8 forbids: C0 80
        // would give 0, under 0x80. C3 A9 gives (3 << 6) | 0x29 = 0xE9 and passes.
        if (ok && cp >= min && validCodePoint(cp)) {
            out.append(s.substr(i, static_cast<std::size_t>(len)));
            i += static_cast<std::size_t>(len);
        } else {
            appendUtf8(out, 0xFFFD);
            // Only one byte is skipped, so a good character after a broken one survives: E2 41
            // becomes U+FFFD and "A".
            ++i;
        }
    }
    return out;
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

HtmlText parseHtmlText(std::string_view html, const StyleSheet* styles) {
    // A named copy, because the reader works on a view of it. Markup is cut only at ASCII
    // characters, so no multi-byte character is split.
    std::string valid = validUtf8(html);
    return Reader(styles).read(valid);
}

HtmlText plainText(std::string_view text) {
    HtmlText out;
    std::string valid = validUtf8(text);
    out.text.reserve(valid.size());
    out.paragraphs.push_back(TextParagraph{});
    // Sets the same offsets as Reader does: "a\r\nb" becomes "a\nb" with paragraphs 0 to 1 and 2
    // to 3.
    for (std::size_t i = 0; i < valid.size(); ++i) {
        char c = valid[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') ++i;
            out.paragraphs.back().end = out.text.size();
            out.text += '\n';
            out.paragraphs.push_back(TextParagraph{out.text.size(), out.text.size(), TextFormat{}});
        } else {
            out.text += c;
        }
    }
    out.paragraphs.back().end = out.text.size();
    // Empty text has one empty paragraph and no runs.
    if (!out.text.empty()) out.runs.push_back(TextRun{0, out.text.size(), TextFormat{}, -1});
    return out;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Does not check the code point; callers must pass a valid one. 0xA0 takes two bytes: 0xC0 | 2
    // = C2, then 0x80 | 0x20 = A0.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // readEntity understands each of these five forms, so the escaped characters come back as
        // themselves when the result is parsed.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace platform
