/*
 * The setters for text, format and box size end in changed(), which advances contentVersion_,
 * clamps the caret, refits an auto-sized box and asks for a redraw. layout() compares that version
 * and the wrap width with those of its cached TextLayout and rebuilds only on a difference. Plain
 * text enters through showPlain and markup through parseHtml; both leave the parsed form in
 * content_ and its markup in html_. The caret and maxChars count code points while strings are
 * indexed in bytes, so positions are converted on the way. The default event handlers build on
 * insertText and moveCaret.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/HtmlText.h"
#include "platform/render/TextLayout.h"

namespace platform {

namespace {

// Decodes valid UTF-8 (as produced by validUtf8) into code points.
std::vector<std::uint32_t> codePoints(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        // The lead byte keeps its payload bits and each following byte adds six. For E2 82 AC:
        // 0x02, then 0x82, then 0x20AC.
        std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Byte offset of the code point with the given index (clamped to the end).
std::size_t byteOffset(std::string_view s, int index) {
    std::size_t i = 0;
    int n = 0;
    while (i < s.size() && n < index) {
        // Steps over the lead byte and then its continuation bytes (10xxxxxx), so i rests on the
        // start of a character. In "aé", index 2 moves i from 0 to 1 to 3. An index of 0 or less
        // gives 0.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++n;
    }
    return i;
}

}  // namespace

// Turns the pattern into ranges, in order, each with the include flag in force where it was read.
// "a-z^m" gives a-z included, then m-m excluded, so allows() accepts "l" and refuses "m".
CharacterSet::CharacterSet(std::string_view pattern) : pattern_(pattern) {
    std::vector<std::uint32_t> cps = codePoints(validUtf8(pattern));
    bool include = true;
    startsWithExclude_ = !cps.empty() && cps[0] == '^';
    for (std::size_t i = 0; i < cps.size(); ++i) {
        std::uint32_t c = cps[i];
        if (c == '^') {
            include = !include;
            continue;
        }
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c == '\\' && i + 1 < cps.size()) c = cps[++i];
        std::uint32_t to = c;
        // A dash makes a range only with a character on both sides; in "a-" it is an ordinary
        // character.
        if (i + 2 < cps.size() && cps[i + 1] == '-') {
            std::size_t j = i + 2;
            to = cps[j];
            if (to == '\\' && j + 1 < cps.size()) to = cps[++j];
            i = j;
            // Reversed ends are put in order, so "z-a" means the same as "a-z".
            if (to < c) std::swap(to, c);
        }
        ranges_.push_back(Range{c, to, include});
    }
}

// The last range that contains the code point decides, so later parts of a pattern override
// earlier ones. A pattern that opens with "^" starts from everything allowed, others from nothing.
bool CharacterSet::allows(std::uint32_t cp) const {
    if (ranges_.empty() && !startsWithExclude_) return true;
    bool allowed = startsWithExclude_;
    for (const Range& r : ranges_)
        if (cp >= r.from && cp <= r.to) allowed = r.include;
    return allowed;
}

TextField::TextField() : DisplayObject(Kind::Text) { content_ = plainText(""); }

TextField::~TextField() = default;

void TextField::changed() {
    // Must come before applyAutoSize(), which measures through layout() and would otherwise get
    // the cached layout of the old text.
    ++contentVersion_;
    int len = static_cast<int>(utf8Length(content_.text));
    caret_ = std::clamp(caret_, 0, len);
    if (autoSize_ != AutoSize::None) applyAutoSize();
    contentChanged();
}

void TextField::showPlain(HtmlText content) {
    isHtml_ = false;
    content_ = std::move(content);
    // Keeps htmlText() in step with plain content: the markup is the same text, escaped.
    html_ = escapeHtml(content_.text);
    changed();
}

void TextField::setPlain(std::string text) { showPlain(plainText(text)); }

void TextField::setText(std::string_view text) {
    // The same text again keeps the layout and draws nothing new: labels set every frame
    // cost no more than a comparison.
    if (!isHtml_ && text == content_.text) return;
    HtmlText next = plainText(text);
    // plainText may give something other than the raw input, so its result is compared too before
    // a new layout is caused.
    if (!isHtml_ && next.text == content_.text) return;
    showPlain(std::move(next));
}

void TextField::appendText(std::string_view text) {
    if (text.empty()) return;
    // The addition is escaped and the whole markup parsed again: existing formatting stays, and an
    // appended "<b>" shows as those three characters.
    if (isHtml_) setHtmlText(html_ + escapeHtml(text));
    else setPlain(content_.text + std::string(text));
}

void TextField::setHtmlText(std::string_view html) {
    if (isHtml_ && html == html_) return;
    html_ = std::string(html);
    parseHtml();
}

void TextField::parseHtml() {
    isHtml_ = true;
    content_ = parseHtmlText(html_, styleSheet_.get());
    changed();
}

void TextField::setStyleSheet(std::shared_ptr<const StyleSheet> sheet) {
    if (sheet == styleSheet_) return;
    styleSheet_ = std::move(sheet);
    // Styles are applied while parsing, so the stored markup has to be parsed again. A plain field
    // just keeps the sheet for later HTML.
    if (isHtml_) parseHtml();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    if (format == format_) return;
    format_ = format;
    changed();
}

void TextField::setTextFormat(const TextFormat& format) {
    // Merging into a copy leaves format_ untouched, so setDefaultTextFormat can still see whether
    // anything differs.
    TextFormat merged = format_;
    merged.merge(format);
    setDefaultTextFormat(merged);
}

double TextField::width() const { return DisplayObject::width(); }
double TextField::height() const { return DisplayObject::height(); }

void TextField::setWidth(double w) {
    w = std::max(0.0, w);
    if (w == boxWidth_) return;
    boxWidth_ = w;
    // With auto-size on and word wrap off, this replaces the width just set by that of the text.
    changed();
}

void TextField::setHeight(double h) {
    h = std::max(0.0, h);
    if (h == boxHeight_) return;
    boxHeight_ = h;
    changed();
}

void TextField::setAutoSize(AutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    changed();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}

void TextField::setDisplayAsPassword(bool v) {
    if (v == password_) return;
    password_ = v;
    changed();
}

void TextField::setBackground(bool on, std::uint32_t rgb) {
    if (on == background_ && rgb == backgroundColor_) return;
    background_ = on;
    backgroundColor_ = rgb;
    contentChanged();
}

void TextField::setBorder(bool on, std::uint32_t rgb) {
    if (on == border_ && rgb == borderColor_) return;
    border_ = on;
    borderColor_ = rgb;
    contentChanged();
}

void TextField::setType(TextFieldType t) {
    if (t == type_) return;
    type_ = t;
    contentChanged();  // only input fields show a caret
}

void TextField::focusChanged(bool hasFocus) {
    if (hasFocus == focused_) return;
    focused_ = hasFocus;
    contentChanged();
}

void TextField::moveCaret(int index) {
    index = std::clamp(index, 0, static_cast<int>(utf8Length(content_.text)));
    if (index == caret_) return;
    caret_ = index;
    // The caret shows only in a focused input field, so elsewhere moving it needs no redraw.
    if (focused_ && isInput()) contentChanged();
}

// Fits the box to the text plus a gutter on each side; with word wrap the width stays and only the
// height follows. A text 55.2 wide gives 56 + 4 = 60, so a box of 100 aligned right moves by 40, a
// centred one by 20.
void TextField::applyAutoSize() const {
    const TextLayout& l = layout();
    double newWidth = wordWrap_ ? boxWidth_ : std::ceil(l.textWidth()) + 2 * kGutter;
    double newHeight = std::ceil(l.textHeight()) + 2 * kGutter;
    if (!wordWrap_) {
        double dx = 0;
        if (autoSize_ == AutoSize::Center) dx = (boxWidth_ - newWidth) / 2;
        else if (autoSize_ == AutoSize::Right) dx = boxWidth_ - newWidth;
        // Keeps the left edge, the centre or the right edge where it was.
        auto* self = const_cast<TextField*>(this);
        // The box is measured in local units and x in the parent's, hence the scale. The old
        // boxWidth_ is needed for dx, so the new size is stored afterwards.
        self->setX(x() + dx * scaleX());
    }
    boxWidth_ = newWidth;
    boxHeight_ = newHeight;
}

const TextLayout& TextField::layout() const {
    // -1 means no wrapping. The width that applyAutoSize stores then does not touch this key, and
    // the layout it has just measured stays valid.
    double wrap = wordWrap_ ? std::max(1.0, boxWidth_ - 2 * kGutter) : -1;
    if (layout_ && layoutVersion_ == contentVersion_ && layoutWidth_ == wrap) return *layout_;
    if (password_) {
        HtmlText shown = plainText(shownText());
        layout_ = std::make_unique<TextLayout>(shown, format_, wrap);
    } else {
        layout_ = std::make_unique<TextLayout>(content_, format_, wrap);
    }
    layoutVersion_ = contentVersion_;
    layoutWidth_ = wrap;
    ++layoutBuilds_;
    return *layout_;
}

double TextField::textWidth() const { return layout().textWidth(); }
double TextField::textHeight() const { return layout().textHeight(); }
int TextField::numLines() const { return layout().numLines(); }

Rect TextField::contentBounds() const { return Rect{0, 0, boxWidth_, boxHeight_}; }

const TextLink* TextField::linkAt(Point local) const {
    // A masked field offers no links, since its layout holds only mask characters.
    if (password_ || content_.links.empty()) return nullptr;
    long index = layout().indexAt(Point{local.x - kGutter, local.y - kGutter}, boxWidth_ - 2 * kGutter);
    if (index < 0) return nullptr;
    auto i = static_cast<std::size_t>(index);
    for (const TextRun& r : content_.runs) {
        // Runs are half-open: an index equal to end belongs to the next run.
        if (i >= r.start && i < r.end) {
            if (r.link < 0 || static_cast<std::size_t>(r.link) >= content_.links.size()) return nullptr;
            return &content_.links[static_cast<std::size_t>(r.link)];
        }
    }
    return nullptr;
}

int TextField::charIndexAt(Point local) const {
    long byte = layout().nearestIndex(Point{local.x - kGutter, local.y - kGutter}, boxWidth_ - 2 * kGutter);
    // The byte index refers to the string that was laid out, so it must be counted in that one.
    // "é" takes two bytes but its mask one; as each code point has one mask character, the count
    // also fits the real text.
    std::string shown = password_ ? shownText() : content_.text;
    byte = std::clamp<long>(byte, 0, static_cast<long>(shown.size()));
    return static_cast<int>(utf8Length(std::string_view(shown).substr(0, static_cast<std::size_t>(byte))));
}

void TextField::setCaretIndex(int index) { moveCaret(index); }

std::string TextField::shownText() const {
    if (!password_) return content_.text;
    std::string s;
    std::size_t n = utf8Length(content_.text);
    for (std::size_t i = 0; i < n; ++i) s += kPasswordChar;
    return s;
}

bool TextField::insertText(std::string_view utf8) {
    std::vector<std::uint32_t> typed = codePoints(validUtf8(utf8));
    int length = static_cast<int>(utf8Length(content_.text));
    std::string accepted;
    int added = 0;
    for (std::uint32_t cp : typed) {
        // Counts the text already there: with maxChars 5 and 3 characters present, typing "abc"
        // inserts "ab".
        if (maxChars_ > 0 && length + added >= maxChars_) break;
        if (cp == '\r') cp = '\n';
        // Skips only the line break; the rest of the input still goes in. This test follows the
        // change of "\r" to "\n" so that it catches both.
        if (cp == '\n' && !multiline_) continue;
        if (cp < 0x20 && cp != '\n') continue;
        // Line breaks in multiline fields pass whatever the restrict pattern says.
        if (cp != '\n' && !restrict_.allows(cp)) continue;
        appendUtf8(accepted, cp);
        ++added;
    }
    if (added == 0) return false;
    std::string text = content_.text;
    text.insert(byteOffset(text, caret_), accepted);
    int caret = caret_ + added;
    setPlain(std::move(text));
    // Must follow setPlain, because moveCaret clamps to the current text: with "ab" and the caret
    // at 2, moving to 3 beforehand would leave it at 2.
    moveCaret(caret);
    return true;
}

void TextField::dispatchChange() {
    Event e(events::kChange, true);
    dispatchEvent(e);
}

void TextField::defaultTextInput(Event& e) {
    if (!isInput()) return;
    if (insertText(e.text)) dispatchChange();
}

void TextField::defaultKeyDown(Event& e) {
    if (!isInput()) return;
    int length = static_cast<int>(utf8Length(content_.text));
    switch (e.keyCode) {
    case keys::kBackspace:
    case keys::kDelete: {
        // Backspace takes the character before the caret, Delete the one after it. At the start or
        // end there is none, and no change event is sent.
        int at = e.keyCode == keys::kBackspace ? caret_ - 1 : caret_;
        if (at < 0 || at >= length) return;
        std::string text = content_.text;
        // Both ends are converted so that a whole character goes: Backspace at 2 in "aé" erases
        // bytes 1 to 3.
        std::size_t from = byteOffset(text, at), to = byteOffset(text, at + 1);
        text.erase(from, to - from);
        setPlain(std::move(text));
        moveCaret(at);
        dispatchChange();
        return;
    }
    // moveCaret clamps, so stepping past either end is harmless here.
    case keys::kLeft: moveCaret(caret_ - 1); return;
    case keys::kRight: moveCaret(caret_ + 1); return;
    case keys::kHome: moveCaret(0); return;
    case keys::kEnd: moveCaret(length); return;
    case keys::kEnter:
        if (multiline_ && insertText("\n")) dispatchChange();
        return;
    default: return;
    }
}

void TextField::defaultPointerDown(Event& e) {
    if (isInput()) moveCaret(charIndexAt(Point{e.localX, e.localY}));
}

void TextField::defaultClick(Event& e) {
    const TextLink* link = linkAt(Point{e.localX, e.localY});
    if (!link) return;
    Event le(events::kLink, true);
    // The link points into content_, which a listener may replace, so its text is copied into the
    // event before dispatch.
    le.text = link->eventText();
    le.stageX = e.stageX;
    le.stageY = e.stageY;
    dispatchEvent(le);
}

}  // namespace platform
