/*
 * Turns parsed rich text into one Pango layout per paragraph, stacked downwards, then paints them
 * and maps between points and byte positions. The constructor does all the shaping and measuring;
 * painting and the queries only read its results. Callers pass byte indexes into the whole text,
 * and each query converts them by the paragraph's start. Unwrapped text is aligned only when a box
 * width is given, so painting, hit tests and carets agree only if they get the same box width.
 */
#include "platform/render/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Created on the first call and kept for the life of the process, so it is not released; layouts
// all share its font settings.
PangoContext* sharedContext() {
    static PangoContext* ctx = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(c, 72);  // sizes are pixels
        cairo_font_options_t* o = cairo_font_options_create();
        // Without metric hinting, glyph advances are not rounded to whole pixels.
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        return c;
    }();
    return ctx;
}

// Widens an 8-bit channel to Pango's 16 bits: 257 maps 0xFF to exactly 65535 and 0x80 to 0x8080.
guint16 channel(std::uint32_t rgb, int shift) { return static_cast<guint16>(((rgb >> shift) & 0xFF) * 257); }

// Start and end are byte offsets within the paragraph, end exclusive. The list takes ownership of
// the attribute, so callers must not free it.
void addAttr(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

// The caller frees the result. The format must already have font, size, bold and italic set, as
// they are dereferenced unchecked.
PangoFontDescription* describe(const TextFormat& f) {
    PangoFontDescription* d = pango_font_description_new();
    std::string family = systemFontFamily(*f.font);
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_absolute_size(d, *f.size * PANGO_SCALE);
    pango_font_description_set_weight(d, *f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, *f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

}  // namespace

void TextLayout::prepareFonts() { (void)sharedContext(); }

// A negative wrap width means no wrapping; zero still wraps.
TextLayout::TextLayout(const HtmlText& content, const TextFormat& base, double wrapWidth) : wrapped_(wrapWidth >= 0) {
    TextFormat baseResolved = base.resolved();
    double y = 0;
    std::size_t runIndex = 0;
    for (const TextParagraph& para : content.paragraphs) {
        Paragraph p;
        p.start = para.start;
        TextFormat pf = baseResolved;
        pf.merge(para.format);
        p.align = *pf.align;
        p.leftMargin = *pf.leftMargin;
        p.rightMargin = *pf.rightMargin;
        p.layout = pango_layout_new(sharedContext());
        // A paragraph that ends before it starts counts as empty instead of giving a huge unsigned
        // length.
        std::size_t len = para.end >= para.start ? para.end - para.start : 0;
        pango_layout_set_text(p.layout, content.text.data() + para.start, static_cast<int>(len));
        // The paragraph's own font sizes empty lines; runs override it character by character.
        TextFormat first = baseResolved;
        while (runIndex < content.runs.size() && content.runs[runIndex].end <= para.start) ++runIndex;
        // runIndex only moves forward across paragraphs, so runs and paragraphs must come in text
        // order. A run that starts later leaves the base format in place here.
        if (runIndex < content.runs.size() && content.runs[runIndex].start <= para.start) first.merge(content.runs[runIndex].format);
        PangoFontDescription* fd = describe(first);
        pango_layout_set_font_description(p.layout, fd);
        pango_font_description_free(fd);
        PangoAttrList* attrs = pango_attr_list_new();
        // Walks with its own index because a run may continue into the next paragraph.
        for (std::size_t r = runIndex; r < content.runs.size() && content.runs[r].start < para.end; ++r) {
            const TextRun& run = content.runs[r];
            // Clips the run to the paragraph: for bytes 10 to 20, a run from 5 to 14 gives 0 to 4.
            auto s = static_cast<guint>(std::max(run.start, para.start) - para.start);
            auto e = static_cast<guint>(std::min(run.end, para.end) - para.start);
            if (e <= s) continue;
            TextFormat f = baseResolved;
            f.merge(run.format);
            PangoFontDescription* rd = describe(f);
            // The attribute copies the description, which is why it can be freed straight after.
            addAttr(attrs, pango_attr_font_desc_new(rd), s, e);
            pango_font_description_free(rd);
            std::uint32_t c = *f.color;
            addAttr(attrs, pango_attr_foreground_new(channel(c, 16), channel(c, 8), channel(c, 0)), s, e);
            if (*f.underline) addAttr(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), s, e);
            if (*f.letterSpacing != 0) addAttr(attrs, pango_attr_letter_spacing_new(static_cast<int>(*f.letterSpacing * PANGO_SCALE)), s, e);
            if (f.background) {
                std::uint32_t b = *f.background;
                addAttr(attrs, pango_attr_background_new(channel(b, 16), channel(b, 8), channel(b, 0)), s, e);
            }
        }
        pango_layout_set_attributes(p.layout, attrs);
        pango_attr_list_unref(attrs);
        if (*pf.leading != 0) pango_layout_set_spacing(p.layout, static_cast<int>(*pf.leading * PANGO_SCALE));
        if (wrapped_) {
            // A width of 200 with margins 10 and 20 leaves 170. The minimum of 1 matters because
            // Pango reads a width of -1 as no wrapping.
            double room = std::max(1.0, wrapWidth - p.leftMargin - p.rightMargin);
            pango_layout_set_width(p.layout, static_cast<int>(room * PANGO_SCALE));
            pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(p.layout, p.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                                 : p.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                               : PANGO_ALIGN_LEFT);
        }
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(p.layout, &ink, &logical);
        p.width = logical.width;
        p.height = logical.height;
        if (wrapped_) {
            // The width of the longest line, not the wrap width.
            double widest = 0;
            for (GSList* l = pango_layout_get_lines_readonly(p.layout); l; l = l->next) {
                PangoRectangle li;
                pango_layout_line_get_pixel_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &li);
                widest = std::max<double>(widest, li.width);
            }
            p.width = widest;
        }
        p.y = y;
        // Negative leading tightens lines inside a paragraph but does not pull the next one up:
        // height 40 advances by 44 with leading 4, by 40 with leading -4.
        y += p.height + (*pf.leading > 0 ? *pf.leading : 0);
        textWidth_ = std::max(textWidth_, p.width + p.leftMargin + p.rightMargin);
        numLines_ += pango_layout_get_line_count(p.layout);
        // The stored copy carries the layout's only reference, which the destructor gives back.
        paragraphs_.push_back(p);
    }
    // Measured from the last paragraph's bottom, so leading after it is not counted.
    textHeight_ = paragraphs_.empty() ? 0 : paragraphs_.back().y + paragraphs_.back().height;
}

TextLayout::~TextLayout() {
    for (Paragraph& p : paragraphs_) g_object_unref(p.layout);
}

int TextLayout::unknownGlyphs() const {
    int n = 0;
    for (const Paragraph& p : paragraphs_) n += pango_layout_get_unknown_glyphs_count(p.layout);
    return n;
}

// Wrapped layouts are aligned by Pango within their width, so only the margin applies. Otherwise,
// in a box of 300 with margins 10 and 20, text 100 wide has slack 170: centred it starts at 95,
// right-aligned at 180. Text wider than the room makes the slack negative and starts left of the
// margin.
double TextLayout::xOf(const Paragraph& p, double boxWidth) const {
    if (wrapped_) return p.leftMargin;
    double room = boxWidth - p.leftMargin - p.rightMargin;
    double slack = room - p.width;
    if (p.align == TextAlign::Center) return p.leftMargin + slack / 2;
    if (p.align == TextAlign::Right) return p.leftMargin + slack;
    return p.leftMargin;
}

void TextLayout::paint(cairo_t* cr, double originX, double originY, double boxWidth) const {
    for (const Paragraph& p : paragraphs_) {
        // An empty paragraph draws nothing, but its height is already in the positions below it.
        if (pango_layout_get_character_count(p.layout) == 0) continue;
        cairo_move_to(cr, originX + xOf(p, boxWidth), originY + p.y);
        pango_cairo_show_layout(cr, p.layout);
    }
}

// Clamps: a y above the text gives the first paragraph, one below gives the last, and one in a
// leading gap gives the paragraph after it. Null only when there are none.
const TextLayout::Paragraph* TextLayout::paragraphAt(double y) const {
    if (paragraphs_.empty()) return nullptr;
    for (const Paragraph& p : paragraphs_)
        if (y < p.y + p.height) return &p;
    return &paragraphs_.back();
}

long TextLayout::indexAt(Point pt, double boxWidth) const {
    // Needed because paragraphAt would clamp such a point to a paragraph.
    if (pt.y < 0 || pt.y >= textHeight_) return -1;
    const Paragraph* p = paragraphAt(pt.y);
    if (!p) return -1;
    int index = 0, trailing = 0;
    double x = pt.x - xOf(*p, boxWidth);
    bool inside = pango_layout_xy_to_index(p->layout, static_cast<int>(x * PANGO_SCALE), static_cast<int>((pt.y - p->y) * PANGO_SCALE),
                                           &index, &trailing);
    if (!inside) return -1;
    return static_cast<long>(p->start) + index;
}

long TextLayout::nearestIndex(Point pt, double boxWidth) const {
    const Paragraph* p = paragraphAt(pt.y);
    if (!p) return 0;
    int index = 0, trailing = 0;
    double x = pt.x - xOf(*p, boxWidth);
    // The result is ignored because Pango fills in the closest position even for a point outside
    // the text.
    pango_layout_xy_to_index(p->layout, static_cast<int>(x * PANGO_SCALE), static_cast<int>((pt.y - p->y) * PANGO_SCALE), &index, &trailing);
    const char* text = pango_layout_get_text(p->layout);
    const char* at = text + index;
    // A point on the far half of a character gives a trailing count, stepped over in whole UTF-8
    // characters. In a paragraph starting at 10, index 2 on a two-byte character with trailing 1
    // returns 14.
    for (int k = 0; k < trailing && *at; ++k) at = g_utf8_next_char(at);
    return static_cast<long>(p->start) + (at - text);
}

Rect TextLayout::caretRect(std::size_t byteIndex, double boxWidth) const {
    if (paragraphs_.empty()) return Rect{0, 0, 1, 12};
    const Paragraph* p = &paragraphs_.front();
    for (const Paragraph& q : paragraphs_)
        if (q.start <= byteIndex) p = &q;
    std::size_t local = byteIndex - p->start;
    auto len = static_cast<std::size_t>(std::strlen(pango_layout_get_text(p->layout)));
    // An index between two paragraphs lands at the end of the earlier one: with text at 10 to 15
    // and the next paragraph at 16, index 15 becomes local 5.
    local = std::min(local, len);
    PangoRectangle strong;
    pango_layout_get_cursor_pos(p->layout, static_cast<int>(local), &strong, nullptr);
    double x = xOf(*p, boxWidth) + strong.x / static_cast<double>(PANGO_SCALE);
    if (!wrapped_ && pango_layout_get_character_count(p->layout) == 0) {
        // An empty line's caret sits where aligned text would start.
        x = xOf(*p, boxWidth);
    }
    return Rect{x, p->y + strong.y / static_cast<double>(PANGO_SCALE), 1, std::max(1.0, strong.height / static_cast<double>(PANGO_SCALE))};
}

}  // namespace platform
