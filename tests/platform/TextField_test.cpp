/*
 * Exercises TextField from typed input to drawn pixels. Keyboard and pointer input mostly goes
 * through a Stage, which gives the pressed field the focus and passes typed text and keys on to
 * it, while insertText checks filtering directly. Other tests read measurements, which build the
 * layout when needed, and draw text with Renderer. Text is UTF-8, but limits and caret positions
 * count characters.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

using namespace platform;

namespace {

// A maxChars of 0 means no limit, and an empty restrict pattern accepts every character.
TextFieldPtr inputField(int maxChars, std::string_view restrict) {
    auto f = std::make_shared<TextField>();
    f->setType(TextFieldType::Input);
    f->setMaxChars(maxChars);
    f->setRestrict(restrict);
    f->setWidth(200);
    f->setHeight(30);
    return f;
}

}  // namespace

TEST(TextField, RestrictFollowsTheUsualCharacterSetSyntax) {
    struct Case {
        const char* pattern;
        const char* typed;
        const char* kept;
    };
    // A "^" switches from allowing to excluding: at the start it excludes from the full set, later
    // from what was allowed so far, so "a-z^m" turns "lamp" into "lap". A backslash makes "-" or
    // "^" an ordinary character.
    const std::vector<Case> cases = {
        {"", "any Thing 1!", "any Thing 1!"},
        {"0-9", "a1b2-3", "123"},
        {"A-Z 0-9 \\- a-z .", "Ab c-9.!_@", "Ab c-9."},  // the account name set
        {"^0-9", "a1b2", "ab"},
        {"a-z^m", "lamp", "lap"},
        {"\\^a", "a^b", "a^"},
        {"ăâîșțĂÂÎȘȚ", "aăîxȘ", "ăîȘ"},
    };
    for (const auto& c : cases) {
        auto f = inputField(0, c.pattern);
        f->insertText(c.typed);
        EXPECT_EQ(f->text(), c.kept) << c.pattern;
    }
}

TEST(TextField, TypingRespectsMaxCharsAndMasksPasswords) {
    auto stage = std::make_shared<Stage>(300, 100);
    auto f = inputField(5, "");
    f->setDisplayAsPassword(true);
    stage->addChild(f);
    int changes = 0;
    f->addEventListener(events::kChange, [&](Event&) { ++changes; });

    stage->pointerDown(10, 10);  // a press on an input field gives it the focus
    EXPECT_EQ(stage->focus(), f);
    EXPECT_TRUE(f->hasFocus());
    stage->textInput("pa");
    stage->textInput("ș");
    // Three of the five characters are used, although "ș" takes two bytes, so "wo" is kept and
    // "rd" is dropped.
    stage->textInput("word");  // only two more fit
    EXPECT_EQ(f->text(), "pașwo");
    EXPECT_EQ(f->shownText(), "*****");
    // Each call that adds text raises one change event, however many characters it adds.
    EXPECT_EQ(changes, 3);
    stage->textInput("x");  // full: no change
    EXPECT_EQ(changes, 3);

    stage->keyDown(keys::kLeft);
    // The caret moved from 5 to 4, so Backspace removes the "w" before it and leaves the caret at
    // 3.
    stage->keyDown(keys::kBackspace);
    EXPECT_EQ(f->text(), "pașo");
    EXPECT_EQ(f->caretIndex(), 3);
    stage->keyDown(keys::kHome);
    stage->keyDown(keys::kDelete);
    EXPECT_EQ(f->text(), "așo");
    // Only the two deletions add to the count; Left and Home change no text.
    EXPECT_EQ(changes, 5);

    // A listener may refuse typed text.
    f->addEventListener(events::kTextInput, [](Event& e) { e.preventDefault(); });
    // The field holds three of five characters, so the listener is what stops the "z", not the
    // limit.
    stage->textInput("z");
    EXPECT_EQ(f->text(), "așo");

    // Not multiline: Enter and pasted line breaks add nothing.
    auto g = inputField(0, "");
    g->insertText("a\nb");
    EXPECT_EQ(g->text(), "ab");
}

TEST(TextField, ClickOnALinkRaisesALinkEvent) {
    auto stage = std::make_shared<Stage>(400, 100);
    auto f = std::make_shared<TextField>();
    f->setWidth(400);
    f->setHeight(40);
    TextFormat fmt;
    fmt.size = 20;
    f->setDefaultTextFormat(fmt);
    f->setHtmlText("<a href='event:del42'>Sterge</a> plain <a href='https://example.test/'>site</a>");
    stage->addChild(f);
    std::vector<std::string> links;
    // The listener sits on the stage, so the event has to travel up from the field.
    stage->addEventListener(events::kLink, [&](Event& e) { links.push_back(e.text); });

    auto click = [&](double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    };
    click(10, 12);   // on "Sterge"
    click(100, 12);  // on "plain"
    // The last word ends at the text's width, so a point 5 pixels before that falls on "site"
    // whatever the font's exact widths.
    double right = f->textWidth();
    click(right - 5, 12);  // on "site"
    EXPECT_EQ(links, (std::vector<std::string>{"del42", "https://example.test/"}));
}

TEST(TextField, MetricsAutoSizeAndLayoutCache) {
    auto f = std::make_shared<TextField>();
    TextFormat fmt;
    fmt.size = 16;
    f->setDefaultTextFormat(fmt);
    f->setText("one\ntwo\nthree");
    EXPECT_EQ(f->numLines(), 3);
    double h = f->textHeight();
    // Three lines of size 16 need more than 48 pixels, and the upper bound of 72 allows for line
    // spacing without tying the test to one font.
    EXPECT_GT(h, 3 * 16);
    EXPECT_LT(h, 3 * 16 * 1.5);

    // Reading the height has already built the layout, so the reads and the move below should
    // reuse it.
    std::uint64_t builds = f->layoutBuilds();
    (void)f->textWidth();
    (void)f->numLines();
    f->setX(50);
    EXPECT_EQ(f->layoutBuilds(), builds);  // no change: no new layout
    f->setText("changed");
    (void)f->textWidth();
    // Setting the text and then reading the width costs exactly one new layout.
    EXPECT_EQ(f->layoutBuilds(), builds + 1);

    // Centre auto-size keeps the middle where it was.
    auto c = std::make_shared<TextField>();
    c->setWidth(300);
    c->setX(100);
    c->setAutoSize(AutoSize::Center);
    c->setText("abc");
    // The box ran from 100 to 400, so its middle is 250. It shrinks to the text's width plus 4 and
    // moves right to keep that middle.
    EXPECT_NEAR(c->x() + c->width() / 2, 250, 1);
    EXPECT_NEAR(c->width(), c->textWidth() + 4, 1);

    // Word wrap breaks a long line to the box width.
    auto w = std::make_shared<TextField>();
    w->setWidth(80);
    w->setWordWrap(true);
    w->setText("several words that cannot fit on one short line");
    EXPECT_GT(w->numLines(), 2);
    EXPECT_LE(w->textWidth(), 80);
}

TEST(TextField, RomanianLettersHaveGlyphs) {
    const std::string sample = "ă î ș ț â Ă Î Ș Ț Â — Bună ziua, îți mulțumesc!";
    auto stage = std::make_shared<Stage>(520, 60);
    auto f = std::make_shared<TextField>();
    f->setWidth(520);
    f->setHeight(60);
    TextFormat fmt;
    fmt.font = "Arial";
    fmt.size = 24;
    fmt.color = 0xFFFFFF;
    f->setDefaultTextFormat(fmt);
    f->setHtmlText("<b>" + sample + "</b>");
    stage->addChild(f);
    // A count of 0 means the chosen font, or a fallback, has a glyph for every letter in the
    // sample.
    EXPECT_EQ(f->layout().unknownGlyphs(), 0);
    for (const char* face : {"Verdana", "Tahoma", "Times New Roman", "Courier New"}) {
        TextFormat other = fmt;
        other.font = face;
        TextLayout layout(plainText(sample), other, -1);
        EXPECT_EQ(layout.unknownGlyphs(), 0) << face;
    }

    Renderer renderer(520, 60);
    renderer.render(*stage, 0x103010);
    std::string path = std::string(POKER_BINARY_DIR) + "/romanian_text.png";
    ASSERT_TRUE(renderer.writePng(path));
    // Some pixels came out light (the text was drawn).
    Image img = renderer.image();
    int light = 0;
    // The green byte is tested. The background's is 0x30, far below 200, so only drawn text can
    // count.
    for (std::uint32_t p : img.pixels)
        if (((p >> 8) & 0xFF) > 200) ++light;
    EXPECT_GT(light, 200);
}

TEST(TextField, HugeAndBrokenMarkupStillLaysOutAndDraws) {
    std::string junk;
    for (int i = 0; i < 4000; ++i) junk += "<b>x &amp y</i> <font color='#zz'>< &#99999999; \xff</b>";
    // The 4000 copies come to 212,000 bytes and are cut to 102,400, which leaves the last copy
    // incomplete.
    junk.resize(100 * 1024);
    auto stage = std::make_shared<Stage>(300, 200);
    auto f = std::make_shared<TextField>();
    f->setWidth(300);
    f->setHeight(200);
    f->setWordWrap(true);
    f->setHtmlText(junk);
    stage->addChild(f);
    // Wrapping has to work on the cleaned-up text, including replaced bytes and tags kept as plain
    // text.
    EXPECT_GT(f->numLines(), 10);
    Renderer r(300, 200);
    r.render(*stage);
    EXPECT_FALSE(f->text().empty());
}
