/*
 * Paints one text field from back to front: fill, one-pixel border, then text and caret clipped to
 * the box. Layout and caret share one gutter offset and one room value, which keeps the caret in
 * line with the glyphs. With alpha below 1 everything goes into a cairo group that is faded once
 * at the end, so overlapping parts do not show through each other.
 */
#include "platform/render/TextPainter.h"

#include "platform/display/TextField.h"
#include "platform/render/TextLayout.h"

namespace platform {

namespace {

void setRgb(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace

void paintText(cairo_t* cr, const DisplayObject& node, double alpha) {
    const auto& field = static_cast<const TextField&>(node);
    Rect box = field.contentBounds();
    bool grouped = alpha < 1;
    if (grouped) cairo_push_group(cr);
    if (field.background()) {
        cairo_rectangle(cr, 0, 0, box.width, box.height);
        setRgb(cr, field.backgroundColor());
        cairo_fill(cr);
    }
    if (field.border()) {
        // The half-pixel inset centres the stroke on whole pixels: a box 100 wide is stroked from
        // 0.5 to 99.5 and covers columns 0 to 99.
        cairo_rectangle(cr, 0.5, 0.5, box.width - 1, box.height - 1);
        setRgb(cr, field.borderColor());
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (!field.text().empty() || field.hasFocus()) {
        const TextLayout& layout = field.layout();
        cairo_save(cr);
        // Text stays inside its box, as in the usual text fields.
        cairo_rectangle(cr, 0, 0, box.width, box.height);
        cairo_clip(cr);
        double room = box.width - 2 * TextField::kGutter;
        layout.paint(cr, TextField::kGutter, TextField::kGutter, room);
        if (field.isInput() && field.hasFocus()) {
            std::string shown = field.shownText();
            std::size_t byte = 0;
            // The caret index counts characters but caretRect() takes a byte offset, so each turn
            // skips one lead byte and its UTF-8 continuation bytes. For "aé" and index 2, byte
            // goes to 1, then 3.
            for (int n = 0; byte < shown.size() && n < field.caretIndex(); ++n) {
                ++byte;
                while (byte < shown.size() && (static_cast<unsigned char>(shown[byte]) & 0xC0) == 0x80) ++byte;
            }
            Rect c = layout.caretRect(byte, room);
            cairo_rectangle(cr, TextField::kGutter + c.x, TextField::kGutter + c.y, 1, c.height);
            setRgb(cr, *field.defaultTextFormat().resolved().color);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

}  // namespace platform
