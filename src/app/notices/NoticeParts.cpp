/*
 * Makes the shared pieces of the notices: blocking background, panel, message field and buttons. A
 * window creates them while it builds itself, the background first so that the rest is drawn over
 * it. Stretching starts from the full stage size and not from the current one, so repeating it
 * with the same offsets changes nothing.
 */
#include "app/notices/NoticeParts.h"

#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"

namespace app::notices {

NoticeButtonPtr NoticeButton::create(std::string_view name, double width, double height) {
    // Done outside the constructor, because the click handler needs a weak pointer, which can be
    // taken only once a shared pointer owns the button.
    std::shared_ptr<NoticeButton> b(new NoticeButton(width, height));
    b->build();
    b->setName(std::string(name));
    b->txt = b->labelField();
    b->txt->setName("txt");
    std::weak_ptr<NoticeButton> weak = b;
    b->setOnClick([weak] {
        if (auto me = weak.lock()) me->press();
    });
    return b;
}

void NoticeButton::setLabel(std::string_view text) {
    platform::TextFormat f;
    f.size = buttonHeight() * 0.42;
    txt->setTextFormat(f);
    txt->setText(text);
    // At height 56 the size starts at 23.52 and drops by 1 while the text is wider than the button
    // less 16 pixels; the last possible step is from 10.52 to 9.52.
    while (*f.size > 10 && txt->textWidth() > buttonWidth() - 16) {
        f.size = *f.size - 1;
        txt->setTextFormat(f);
    }
    ui::Button::setLabel(text);  // centres it at its height
}

platform::SpritePtr makeBack() {
    auto s = ui::makeBlocker(kStageWidth, kStageHeight, ui::theme::kBlockerAlpha);
    s->setName("back");
    return s;
}

void stretchBack(platform::DisplayObject& back, const Fitting& fit) {
    stretchBackground(back, fit, 0, 0, kStageWidth, kStageHeight);
}

platform::SpritePtr makePanel(double width, double height) { return ui::makePanel(width, height); }

platform::SpritePtr addPanel(platform::DisplayObjectContainer& window, double x, double y, double width, double height) {
    auto panel = ui::makePanel(width, height);
    panel->setPosition(x, y);
    // The panel goes above the children added so far, so it must be added before the content meant
    // to lie on it.
    window.addChild(panel);
    return panel;
}

platform::TextFieldPtr makeMessageField(std::string_view name, double width, double height, double size) {
    auto t = ui::makeHtmlLabel("", width, height, {.size = size, .color = ui::theme::kText, .align = platform::TextAlign::Center});
    t->setName(std::string(name));
    // Links in server texts are pressed on the field itself.
    t->setMouseEnabled(true);
    return t;
}

CloseButtonPtr makeCloseButton(std::string_view name, std::function<void()> onClick) {
    auto b = ui::CloseButton::create(std::move(onClick));
    b->setName(std::string(name));
    return b;
}

}  // namespace app::notices
