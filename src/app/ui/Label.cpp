/*
 * Builds text fields from a LabelStyle. labelFormat turns the style into a text format, plainField
 * makes a field with that format which takes neither selection nor mouse, and the public makers
 * add the text and the height.
 */
#include "app/ui/Label.h"

#include "app/ui/Theme.h"

namespace app::ui {

platform::TextFormat labelFormat(const LabelStyle& style) {
    platform::TextFormat f;
    f.font = theme::kFont;
    // Zero and negative sizes both fall back to the house size, so a default LabelStyle gives 18.
    f.size = style.size > 0 ? style.size : theme::kFontSize;
    f.color = style.color;
    f.bold = style.bold;
    f.align = style.align;
    return f;
}

namespace {
platform::TextFieldPtr plainField(double width, const LabelStyle& style) {
    auto t = std::make_shared<platform::TextField>();
    t->setDefaultTextFormat(labelFormat(style));
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setWidth(width);
    return t;
}
}  // namespace

platform::TextFieldPtr makeLabel(std::string_view text, double width, const LabelStyle& style) {
    auto t = plainField(width, style);
    t->setText(text);
    // Measured from the text, so it has to follow setText; the gutter counts twice, for top and
    // bottom.
    t->setHeight(t->textHeight() + 2 * platform::TextField::kGutter + 2);
    return t;
}

platform::TextFieldPtr makeHtmlLabel(std::string_view html, double width, double height, const LabelStyle& style) {
    auto t = plainField(width, style);
    // Lines wrap at the given width, but the height is the caller's and is not fitted to the text.
    t->setWordWrap(true);
    t->setMultiline(true);
    t->setHtmlText(html);
    t->setHeight(height);
    return t;
}

platform::TextFieldPtr addLabel(platform::DisplayObjectContainer& to, const char* name, double x, double y, double width,
                                const LabelStyle& style) {
    auto field = makeLabel("", width, style);
    field->setName(name);
    field->setPosition(x, y);
    to.addChild(field);
    return field;
}

}  // namespace app::ui
