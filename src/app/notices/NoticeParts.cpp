#include "app/notices/NoticeParts.h"

#include "platform/display/Event.h"
#include "platform/display/Shape.h"

namespace app::notices {

namespace {
constexpr std::uint32_t kPanelTop = 0x1E5A3C, kPanelBottom = 0x0F3522, kRim = 0xC9A64B;
constexpr std::uint32_t kButtonTop = 0xF2C65A, kButtonBottom = 0xC08A22, kButtonRim = 0x5A3E0A,
                        kButtonText = 0x2A1A00;

platform::TextFormat format(double size, std::uint32_t color, bool bold) {
    platform::TextFormat f;
    f.font = "DejaVu Sans";
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.align = platform::TextAlign::Center;
    return f;
}
}  // namespace

NoticeButtonPtr NoticeButton::create(std::string_view name, double width, double height) {
    auto b = std::make_shared<NoticeButton>();
    b->setName(std::string(name));
    auto& g = b->graphics();
    g.lineStyle(2, kButtonRim);
    g.beginVerticalGradientFill(kButtonTop, kButtonBottom, 0, height);
    g.drawRoundRect(0, 0, width, height, 24);
    g.endFill();
    b->txt = std::make_shared<platform::TextField>();
    b->txt->setName("txt");
    b->txt->setDefaultTextFormat(format(height * 0.4, kButtonText, true));
    b->txt->setSelectable(false);
    b->txt->setMouseEnabled(false);
    b->txt->setWidth(width);
    b->txt->setHeight(height * 0.6);
    b->txt->setY(height * 0.2);
    b->addChild(b->txt);
    std::weak_ptr<NoticeButton> weak = b;
    b->addEventListener(platform::events::kClick, [weak](platform::Event&) {
        if (auto me = weak.lock()) me->press();
    });
    return b;
}

void NoticeButton::setLabel(std::string_view text) { txt->setText(text); }

NoticeButtonPtr makeCloseButton(std::string_view name) {
    auto b = std::make_shared<NoticeButton>();
    b->setName(std::string(name));
    auto& g = b->graphics();
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(0xB3261E, 1);
    g.drawCircle(20, 20, 19);
    g.endFill();
    g.lineStyle(4, 0xFFFFFF);
    g.moveTo(11, 11);
    g.lineTo(29, 29);
    g.moveTo(29, 11);
    g.lineTo(11, 29);
    b->txt = std::make_shared<platform::TextField>();
    std::weak_ptr<NoticeButton> weak = b;
    b->addEventListener(platform::events::kClick, [weak](platform::Event&) {
        if (auto me = weak.lock()) me->press();
    });
    return b;
}

platform::SpritePtr makeBack() {
    auto s = std::make_shared<platform::Sprite>();
    s->setName("back");
    s->graphics().beginFill(0x000000, 0.55);
    s->graphics().drawRect(0, 0, kStageWidth, kStageHeight);
    s->graphics().endFill();
    return s;
}

void stretchBack(platform::DisplayObject& back, const Fitting& fit) {
    if (!fit.nuMaiFacResize) return;
    back.setPosition(-fit.offSetX, -fit.offSetY);
    back.setWidth(kStageWidth + 2 * fit.offSetX);
    back.setHeight(kStageHeight + 2 * fit.offSetY);
}

platform::SpritePtr makePanel(double width, double height) {
    auto s = std::make_shared<platform::Sprite>();
    auto& g = s->graphics();
    g.lineStyle(2, kRim);
    g.beginVerticalGradientFill(kPanelTop, kPanelBottom, 0, height);
    g.drawRoundRect(0, 0, width, height, 36);
    g.endFill();
    return s;
}

platform::TextFieldPtr makeMessageField(std::string_view name, double width, double height, double size) {
    auto t = std::make_shared<platform::TextField>();
    t->setName(std::string(name));
    t->setDefaultTextFormat(format(size, 0xFFFFFF, false));
    t->setWordWrap(true);
    t->setMultiline(true);
    t->setSelectable(false);
    t->setWidth(width);
    t->setHeight(height);
    return t;
}

}  // namespace app::notices
