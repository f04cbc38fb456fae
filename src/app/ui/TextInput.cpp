/*
 * Draws the rounded box on the sprite itself and lays an editable field over it, which field_
 * keeps so that text can be read and set.
 */
#include "app/ui/TextInput.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"

namespace app::ui {

std::shared_ptr<TextInput> TextInput::create(double width, const Options& options) {
    auto box = std::make_shared<TextInput>();
    auto& g = box->graphics();
    g.lineStyle(2, theme::kFieldBorder);
    g.beginFill(theme::kFieldBackground);
    g.drawRoundRect(0, 0, width, theme::kFieldHeight, 12);
    g.endFill();

    auto f = std::make_shared<platform::TextField>();
    f->setDefaultTextFormat(labelFormat({.color = theme::kFieldText}));
    f->setType(platform::TextFieldType::Input);
    f->setDisplayAsPassword(options.password);
    f->setMaxChars(options.maxChars);
    // An empty restrict leaves the field's own setting untouched.
    if (!options.restrict.empty()) f->setRestrict(options.restrict);
    // Insets the field by 8 at the sides and 4 above and below: a box 200 wide holds a field of
    // 184 by 28.
    f->setPosition(8, 4);
    f->setWidth(width - 16);
    f->setHeight(theme::kFieldHeight - 8);
    box->field_ = f;
    box->addChild(f);
    return box;
}

}  // namespace app::ui
