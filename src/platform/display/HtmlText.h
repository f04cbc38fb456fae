// The HTML reader of text fields: the subset server and window texts use, turned into plain
// text with styled runs, paragraphs and links. Tags: <b> <i> <u> <br> <br/> <br />,
// <font color size face>, <p align class>, <a href> and <span class> (with a style sheet);
// entities &amp; &lt; &gt; &quot; &apos; &nbsp; &#NN; &#xNN;. Anything else - other tags,
// stray "<" and "&", bad entities - stays in the text as written. Unclosed tags run to the
// end. Invalid UTF-8 becomes U+FFFD. Linear in the input, bounded nesting; never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/StyleSheet.h"
#include "platform/display/TextFormat.h"

namespace platform {

struct TextRun {
    std::size_t start = 0;  // byte offsets into HtmlText::text
    std::size_t end = 0;
    TextFormat format;      // the layered format of these characters (base format not included)
    int link = -1;          // index into HtmlText::links, or -1
};

struct TextLink {
    std::string href;
    // What a click reports: the text after "event:" for event links, else the address.
    std::string eventText() const;
    bool isEvent() const;
};

struct TextParagraph {
    std::size_t start = 0;  // byte offsets; the '\n' between paragraphs belongs to neither
    std::size_t end = 0;
    TextFormat format;      // align and margins set by <p> or a class, if any
};

struct HtmlText {
    std::string text;  // UTF-8, paragraphs separated by '\n'
    std::vector<TextRun> runs;  // cover the text without gaps, in order
    std::vector<TextLink> links;
    std::vector<TextParagraph> paragraphs;  // at least one
};

// The deepest nesting of open tags followed; deeper tags are dropped (their text stays).
inline constexpr int kMaxHtmlDepth = 64;

HtmlText parseHtmlText(std::string_view html, const StyleSheet* styles = nullptr);
// Plain text as one run: '\r', "\r\n" and '\n' break paragraphs; invalid UTF-8 is replaced.
HtmlText plainText(std::string_view text);
// Text with invalid UTF-8 sequences replaced by U+FFFD.
std::string validUtf8(std::string_view text);
// The number of code points of valid UTF-8.
std::size_t utf8Length(std::string_view text);
// Appends one code point as UTF-8 (the caller passes a valid code point).
void appendUtf8(std::string& out, std::uint32_t codePoint);
// Plain text made safe inside HTML, as element content or a quoted attribute: & < > " and '
// become entities the reader turns back into the same characters.
std::string escapeHtml(std::string_view text);

}  // namespace platform
