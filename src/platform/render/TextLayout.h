// Pango layout of a text field's content: one layout per paragraph (each with its own
// alignment and margins), stacked top to bottom. Sizes are pixels (72 dpi, so a 12-point
// format is 12 pixels). Built once per change of text, format or width, then reused.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/HtmlText.h"
#include "platform/display/TextFormat.h"

typedef struct _PangoLayout PangoLayout;

namespace platform {

class TextLayout {
public:
    // `wrapWidth` < 0: no wrapping (each paragraph one line).
    TextLayout(const HtmlText& content, const TextFormat& base, double wrapWidth);
    // Starts the font set-up (the font library reads its configuration on a thread of its
    // own), so that the first text laid out does not wait for all of it. Called early, once.
    static void prepareFonts();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    int numLines() const { return numLines_; }
    // Characters drawn as "unknown glyph" boxes (no font had them).
    int unknownGlyphs() const;

    // Draws with the text's top-left at (originX, originY); `boxWidth` is the room for
    // aligning unwrapped paragraphs.
    void paint(cairo_t* cr, double originX, double originY, double boxWidth) const;
    // The byte index of the character under a point (relative to the origin), or -1 when
    // the point is over no character.
    long indexAt(Point p, double boxWidth) const;
    // The byte index nearest a point (for placing the caret).
    long nearestIndex(Point p, double boxWidth) const;
    // The caret rectangle before the character at a byte index.
    Rect caretRect(std::size_t byteIndex, double boxWidth) const;

private:
    struct Paragraph {
        PangoLayout* layout = nullptr;
        std::size_t start = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        double leftMargin = 0;
        double rightMargin = 0;
        TextAlign align = TextAlign::Left;
    };
    double xOf(const Paragraph& p, double boxWidth) const;
    const Paragraph* paragraphAt(double y) const;

    std::vector<Paragraph> paragraphs_;
    bool wrapped_;
    double textWidth_ = 0;
    double textHeight_ = 0;
    int numLines_ = 0;
};

}  // namespace platform
