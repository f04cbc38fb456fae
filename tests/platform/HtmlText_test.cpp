/*
 * Feeds small markup strings to parseHtmlText and checks the plain text, the styled runs, the
 * paragraphs and the links that come back. Runs and paragraphs refer to the text by start and end
 * offsets, and a run refers to its link by index, so trace() folds text, format and link into one
 * string that a table row can state. A style sheet is parsed first and passed by pointer when
 * class attributes should count. Later tests use very deep, noisy or link-heavy input to check
 * that text survives and the link list stays bounded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HtmlText.h"

using namespace platform;

namespace {

// Renders the styled runs as a compact trace: text with [b], [i], [u], [#rrggbb], [14px],
// [face], [link N] markers in front of every run that has them.
std::string trace(const HtmlText& h) {
    std::string out;
    for (const TextRun& r : h.runs) {
        std::string marks;
        if (r.format.bold.value_or(false)) marks += "b";
        if (r.format.italic.value_or(false)) marks += "i";
        if (r.format.underline.value_or(false)) marks += "u";
        // Color is optional, so black is still printed as #000000, while a run without a color
        // prints no marker.
        if (r.format.color) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "#%06x", *r.format.color);
            marks += buf;
        }
        // The cast drops a fraction, so sizes that differ only after the decimal point look the
        // same in a trace.
        if (r.format.size) marks += std::to_string(static_cast<int>(*r.format.size)) + "px";
        if (r.format.font) marks += *r.format.font;
        // A negative index means the run has no link. The marker is "@" plus eventText(), so
        // 'event:del12' appears as @del12.
        if (r.link >= 0) marks += "@" + h.links[static_cast<std::size_t>(r.link)].eventText();
        // start and end are byte offsets with end exclusive, hence the subtraction to get a
        // length.
        std::string text = h.text.substr(r.start, r.end - r.start);
        out += marks.empty() ? text : "[" + marks + "]" + text;
    }
    return out;
}

}  // namespace

TEST(HtmlText, ReadsTheSubsetAndLeavesTheRestAsText) {
    struct Case {
        const char* html;
        const char* text;   // the plain text
        const char* runs;   // the trace of runs
    };
    const std::vector<Case> cases = {
        {"plain", "plain", "plain"},
        {"a <b>bold</b> word", "a bold word", "a [b]bold word"},
        {"<B>up</B><I>it</I><u>un</u>", "upitun", "[b]up[i]it[u]un"},
        {"Tournament points: <b>12", "Tournament points: 12", "Tournament points: [b]12"},  // unclosed runs to the end
        {"a<br>b<br/>c<br />d", "a\nb\nc\nd", "a\nb\nc\nd"},
        {"<font color='#ffee00' size='14' face='Verdana'>x</font>y", "xy", "[#ffee0014pxVerdana]xy"},
        {"<font color=\"#FF0000\">r</font>", "r", "[#ff0000]r"},
        {"<a href='event:del12'>Sterge</a>", "Sterge", "[@del12]Sterge"},
        {"<a href='https://example.test/x'>go</a>", "go", "[@https://example.test/x]go"},
        {"&amp; &lt;&gt; &quot;&apos; &#65;&#x42;&#X43;", "& <> \"' ABC", "& <> \"' ABC"},
        {"&unknown; & &#xZZ; &#0; &#1114112; &amp", "&unknown; & &#xZZ; &#0; &#1114112; &amp", "&unknown; & &#xZZ; &#0; &#1114112; &amp"},
        {"<script>alert(1)</script>", "<script>alert(1)</script>", "<script>alert(1)</script>"},
        {"<img src='x.png'> 1 < 2 and 3 > 2", "<img src='x.png'> 1 < 2 and 3 > 2", "<img src='x.png'> 1 < 2 and 3 > 2"},
        {"<b unclosed", "<b unclosed", "<b unclosed"},
        {"<b x='1>bad quote", "<b x='1>bad quote", "<b x='1>bad quote"},
        {"<b a=<i>x</i>", "<b a=x", "<b a=[i]x"},  // a raw "<" starts the next tag, never a value
        {"<b a='<'>q</b>", "q", "[b]q"},           // in quotes it is a value like any other
        {"stray </b> closer", "stray  closer", "stray  closer"},
        {"<b>x<i>y</b>z", "xyz", "[b]x[bi]yz"},  // closing b closes the i inside it too
        {"<b/>z", "z", "z"},
        {"<p align='center'>one</p><p>two</p>", "one\ntwo", "one\ntwo"},
        {"\xC3\xA2\xC8\x99\xFF!", "\xC3\xA2\xC8\x99\xEF\xBF\xBD!", "\xC3\xA2\xC8\x99\xEF\xBF\xBD!"},  // invalid byte replaced
        {"line\r\nnext\rlast", "line\nnext\nlast", "line\nnext\nlast"},
    };
    for (const auto& c : cases) {
        HtmlText h = parseHtmlText(c.html);
        EXPECT_EQ(h.text, c.text) << c.html;
        EXPECT_EQ(trace(h), c.runs) << c.html;
        // The runs cover the text in order, without gaps.
        std::size_t at = 0;
        for (const TextRun& r : h.runs) {
            EXPECT_EQ(r.start, at) << c.html;
            at = r.end;
        }
        // For "a <b>bold</b> word" the runs are 0-2, 2-6 and 6-11, and the text has 11 bytes.
        // Without this last check, text left over after the final run would go unnoticed.
        EXPECT_EQ(at, h.text.size()) << c.html;
    }
}

TEST(HtmlText, ParagraphsTakeAlignmentFromPAndFromClasses) {
    // The rules mix camelCase and hyphenated property names, and lengths with and without px. The
    // malformed rule stands before .big so that the last paragraph also shows that parsing
    // recovers.
    StyleSheet sheet = StyleSheet::parse(
        ".eu { color: #ffffff; textAlign: right; marginLeft: 115; }\n"
        ".el { color: #ffff00; text-align: left; margin-right: 115px; }\n"
        ".info2eu { color: #d1dE8E; textAlign: right; fontWeight: bold; }\n"
        "broken { color: ; } .big { fontSize: 20; fontFamily: Tahoma, sans; textDecoration: underline }");
    // Three breaks and a closing p give four paragraphs: the break just before the p must not add
    // an empty one.
    HtmlText h = parseHtmlText(
        "<span class='eu'> hi</span><br><span class='el'> yo</span><br>"
        "<span class='info2eu'>[ <a href='event:del7'>Sterge</a> ]</span><br><p align='center'><span class='big'>B</span></p>",
        &sheet);
    ASSERT_EQ(h.paragraphs.size(), 4u);
    EXPECT_EQ(h.paragraphs[0].format.align, TextAlign::Right);
    EXPECT_EQ(h.paragraphs[0].format.leftMargin, 115);
    EXPECT_EQ(h.paragraphs[1].format.align, TextAlign::Left);
    EXPECT_EQ(h.paragraphs[1].format.rightMargin, 115);
    EXPECT_EQ(h.paragraphs[2].format.align, TextAlign::Right);
    EXPECT_EQ(h.paragraphs[3].format.align, TextAlign::Center);
    // The link run keeps the bold and color of the span around it. Hex digits come out in lower
    // case, and only the first name of the font list is used.
    EXPECT_EQ(trace(h), "[#ffffff] hi\n[#ffff00] yo\n[b#d1de8e][ [b#d1de8e@del7]Sterge[b#d1de8e] ]\n[u20pxTahoma]B");
    // A paragraph's range leaves out the line break that ends it.
    EXPECT_EQ(h.text.substr(h.paragraphs[1].start, h.paragraphs[1].end - h.paragraphs[1].start), " yo");
    EXPECT_EQ(parseHtmlText("<span class='nope'>x</span>", &sheet).runs[0].format, TextFormat{});
}

TEST(HtmlText, HostileInputStaysBoundedAndIntact) {
    std::string deep;
    // This opens 10,000 nested elements and closes none.
    for (int i = 0; i < 5000; ++i) deep += "<b><font color='#000001'>";
    deep += "core";
    HtmlText h = parseHtmlText(deep);
    EXPECT_EQ(h.text, "core");

    std::string noise(100 * 1024, '<');  // many "<" without ">": each is plain text
    // Every seventh byte becomes "&", which starts no valid entity here, so the output must have
    // as many bytes as the input.
    for (std::size_t i = 0; i < noise.size(); i += 7) noise[i] = '&';
    h = parseHtmlText(noise);
    EXPECT_EQ(h.text.size(), noise.size());

    std::string links;
    // None of the 20,000 anchors is closed, and only the innermost can hold text. The link list
    // must therefore follow the depth limit and not the number of tags.
    for (int i = 0; i < 20000; ++i) links += "<a href='event:x'>";
    h = parseHtmlText(links + "t");
    EXPECT_EQ(h.text, "t");
    EXPECT_LE(h.links.size(), static_cast<std::size_t>(kMaxHtmlDepth + 1));
}

TEST(HtmlText, LinksReportTheTextAfterEvent) {
    EXPECT_EQ(TextLink{"event:lista"}.eventText(), "lista");
    // The scheme is matched without regard to case.
    EXPECT_TRUE(TextLink{"EVENT:x"}.isEvent());
    EXPECT_EQ(TextLink{"https://a.test/"}.eventText(), "https://a.test/");
    EXPECT_FALSE(TextLink{"https://a.test/"}.isEvent());
}
