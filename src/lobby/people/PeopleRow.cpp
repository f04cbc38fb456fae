/*
 * Builds one row of a people list from ready-made texts and adds the player's picture to it later.
 * The panel, the empty picture box and the five lines are made at once, so a row can stand in the
 * list before its picture has come. `loadPic` keeps the ticket of the request under way; `loaded`
 * clears it, shows the image and arms the timer that reports the row as settled. Both callbacks
 * hold the row weakly, so neither a request nor the timer keeps a dropped row alive.
 */
#include "lobby/people/PeopleRow.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "table/seats/PictureFit.h"

namespace lobby {

namespace theme = app::ui::theme;

namespace {

// A box of 110 x 76 placed here covers x 8 to 118 and y 5 to 81 of the 466 x 86 row, which leaves
// a gap of 14 before the text at 132.
constexpr double kBoxX = 8, kBoxY = 5;
constexpr double kTextX = 132, kTextWidth = 250;

void drawBackground(platform::Graphics& g) {
    g.lineStyle(theme::kPanelRimWidth, theme::kPanelRim);
    g.beginVerticalGradientFill(theme::kPanelTop, theme::kPanelBottom, 0, PeopleRow::kHeight);
    g.drawRoundRect(1, 1, PeopleRow::kWidth - 2, PeopleRow::kHeight - 2, theme::kPanelCorner);
    g.endFill();
    // The picture box's frame.
    g.beginFill(0x000000, 0.35);
    g.drawRect(kBoxX, kBoxY, table::seats::kPictureBoxWidth, table::seats::kPictureBoxHeight);
    g.endFill();
}

platform::TextFieldPtr line(platform::Sprite& row, const char* name, const std::string& text, double x, double y,
                            double width, const app::ui::LabelStyle& style) {
    auto field = app::ui::makeLabel(text, width, style);
    field->setName(name);
    field->setPosition(x, y);
    row.addChild(field);
    return field;
}

}  // namespace

std::shared_ptr<PeopleRow> PeopleRow::create(platform::TimerQueue& timers, platform::PictureLoader* pictures,
                                             const people::RowTexts& texts) {
    std::shared_ptr<PeopleRow> row(new PeopleRow(timers, pictures));
    row->build(texts);
    return row;
}

PeopleRow::~PeopleRow() {
    // A ticket other than 0 stands for a request whose result has not come yet; `loaded` sets it
    // back to 0, so a finished request is not cancelled here.
    if (pictures_ && ticket_) pictures_->cancel(ticket_);
}

void PeopleRow::build(const people::RowTexts& texts) {
    setName("prietenul");
    drawBackground(graphics());
    imageHolder = std::make_shared<platform::Sprite>();
    imageHolder->setName("imageHolder");
    imageHolder->setPosition(kBoxX, kBoxY);
    addChild(imageHolder);
    t = line(*this, "t", texts.t, kTextX, 2, kTextWidth, {.size = 12, .color = theme::kText});
    t2 = line(*this, "t2", texts.t2, kTextX, 8, kTextWidth + 60, {.size = 15, .color = theme::kText, .bold = true});
    p = line(*this, "p", texts.p, kTextX, 34, kTextWidth + 60, {.size = 13, .color = theme::kButtonTop});
    p2 = line(*this, "p2", texts.p2, kTextX, 56, kTextWidth + 60, {.size = 13, .color = theme::kText});
    nn = line(*this, "nn", texts.nn, kWidth - 84, 28, 72,
              {.size = 18, .color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Right});
}

void PeopleRow::addNewMessagesSign() {
    if (newMessagesSign) return;
    newMessagesSign = std::make_shared<platform::Sprite>();
    newMessagesSign->setName("newMessagesSign");
    auto& g = newMessagesSign->graphics();
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(theme::kAlert);
    g.drawCircle(0, 0, 13);
    g.endFill();
    // An envelope inside the disc.
    g.lineStyle(1.5, 0xFFFFFF);
    g.drawRect(-7, -5, 14, 10);
    g.moveTo(-7, -5);
    g.lineTo(0, 1);
    g.lineTo(7, -5);
    g.clearLineStyle();
    // The disc is drawn round its own origin, so this places its centre: x is 466 - 22 = 444, and
    // with the radius of 13 it covers x 431 to 457 and y 7 to 33.
    newMessagesSign->setPosition(kWidth - 22, 20);
    addChild(newMessagesSign);
}

void PeopleRow::loadPic(const std::string& url) {
    if (!pictures_ || url.empty()) return;
    // The row follows one request at a time: a new address gives up the earlier picture, which
    // could otherwise arrive last and replace the newer one.
    if (ticket_) pictures_->cancel(ticket_);
    std::weak_ptr<PeopleRow> weak = std::static_pointer_cast<PeopleRow>(self());
    ticket_ = pictures_->load(url, [weak](const platform::PictureResult& r) {
        if (auto me = weak.lock()) me->loaded(r);
    });
}

void PeopleRow::loaded(const platform::PictureResult& result) {
    ticket_ = 0;
    // Leaving here also leaves the settle timer unarmed, which is why a row without a picture is
    // never reported for flattening.
    if (!result.ok() || result.image->empty()) return;
    imageHolder->removeChildren();
    bitmap_ = table::seats::fittedBitmap(result.image);
    imageHolder->addChild(bitmap_);
    std::weak_ptr<PeopleRow> weak = std::static_pointer_cast<PeopleRow>(self());
    settle_.once(kSettleMs, [weak] {
        auto me = weak.lock();
        if (me && me->settled_) me->settled_();
    });
}

}  // namespace lobby
