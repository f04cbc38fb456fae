/*
 * Builds and runs the card that shows one player and the actions on him. `build` lays out the
 * parts and hides the card; `addPlayerInfo` then fills it from a record, and two timers later show
 * the card and load the picture. Button taps go to the host with the stored `uid` and `uname`, or
 * to the conversation on the list card, and the replies come back through `friendAdded`,
 * `blockAnswered` and `reportAnswered`. Blocking and throwing an item share one confirmation
 * panel, with `tipFunctie` remembering which of them was asked for.
 */
#include "lobby/people/PlayerCard.h"

#include <cmath>

#include "app/Scene.h"
#include "app/ScreenFit.h"
#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"
#include "table/protocol/TableCalls.h"
#include "table/seats/BlockedNames.h"
#include "table/seats/PictureFit.h"
#include "table/view/TableDrawing.h"

namespace lobby {

namespace theme = app::ui::theme;
namespace events = platform::events;
using platform::Value;

namespace {

// Where the parts stand: the seat card is a panel in the middle of the table screen, the list
// card covers the screen with the conversation on its right.
struct Layout {
    double panelX, panelY, panelW, panelH;  // the seat card's panel (none on the list card)
    double picX, picY;
    double txtX, txtY, txtW, txtH;
    double b1X, b1Y, b2X, b2Y, b3X, b3Y, b3W, b3H, b4X, b4Y, b4W, buttonW, buttonH;
    double statX, statY, statW;
};

// The values are matched to the fields by position, so a field added to `Layout` needs its value
// at the same place in both tables. On the seat card `b4` has the same corner as `b1`, which works
// because `addPlayerInfo` hides `b4` there.
constexpr Layout kSeat{214, 110, 660, 420, 238, 134, 478, 134, 372, 200, 238, 390, 446, 390, 654, 390, 196, 50,
                       238, 390, 196, 196, 50, 238, 460, 612};
constexpr Layout kList{0, 0, 0, 0, 40, 86, 40, 260, 440, 200, 40, 476, 270, 476, 908, 490, 140, 40,
                       40, 536, 440, 210, 50, 40, 596, 1008};
constexpr double kPictureScale = 2;
constexpr double kConversationX = 528, kConversationY = 86;
constexpr double kItemW = 100, kItemH = 64;
constexpr double kConfirmW = 560, kConfirmH = 300;
constexpr double kConfirmX = (app::kDesignWidth - kConfirmW) / 2, kConfirmY = (app::kDesignHeight - kConfirmH) / 2;

// Any `tip` other than the list card's gets the seat layout.
const Layout& layoutOf(int tip) { return tip == people::kListCard ? kList : kSeat; }

// The overlay's marks, drawn in the badge at the button's left end.
enum class Mark { Plus, Stop, Warning, Arrow };

platform::SpritePtr makeOverlay(Mark mark, double height) {
    auto over = std::make_shared<platform::Sprite>();
    // The overlay lies above its button as a sibling, so it would catch the taps meant for the
    // button if it took mouse events.
    over->setMouseEnabled(false);
    over->setMouseChildren(false);
    auto& g = over->graphics();
    // The badge scales with the button height: 50 gives a radius of 15 around (23, 25), and 40
    // gives a radius of 12 around (20, 20).
    const double r = height * 0.3, cx = r + 8, cy = height / 2;
    g.lineStyle(2, theme::kButtonText);
    g.beginFill(0xFFFFFF, 0.35);
    g.drawCircle(cx, cy, r);
    g.endFill();
    g.lineStyle(3, theme::kButtonText);
    switch (mark) {
    case Mark::Plus:
        g.moveTo(cx - r * 0.55, cy);
        g.lineTo(cx + r * 0.55, cy);
        g.moveTo(cx, cy - r * 0.55);
        g.lineTo(cx, cy + r * 0.55);
        break;
    case Mark::Stop:
        g.moveTo(cx - r * 0.6, cy + r * 0.6);
        g.lineTo(cx + r * 0.6, cy - r * 0.6);
        break;
    case Mark::Warning:
        g.moveTo(cx, cy - r * 0.6);
        g.lineTo(cx, cy + r * 0.15);
        g.moveTo(cx, cy + r * 0.4);
        g.lineTo(cx, cy + r * 0.55);
        break;
    case Mark::Arrow:
        g.moveTo(cx - r * 0.5, cy);
        g.lineTo(cx + r * 0.5, cy);
        g.moveTo(cx + r * 0.1, cy - r * 0.4);
        g.lineTo(cx + r * 0.5, cy);
        g.lineTo(cx + r * 0.1, cy + r * 0.4);
        break;
    }
    g.clearLineStyle();
    return over;
}

void drawBombGraph(platform::Graphics& g, double w, double h) {
    // The body sits a little left of and below the middle to leave room for the fuse. In a 100 x
    // 64 button its centre is (46, 36) with radius 19.2, and the spark ends up near (68, 12).
    const double cx = w / 2 - 4, cy = h / 2 + 4, r = h * 0.3;
    g.beginFill(0x1A1A1A);
    g.drawCircle(cx, cy, r);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.35);
    g.drawCircle(cx - r * 0.35, cy - r * 0.35, r * 0.25);
    g.endFill();
    g.lineStyle(3, 0x8A6A3A);
    g.moveTo(cx + r * 0.6, cy - r * 0.6);
    g.lineTo(cx + r * 1.1, cy - r * 1.2);
    g.clearLineStyle();
    g.beginFill(0xFF8A1E);
    g.drawCircle(cx + r * 1.15, cy - r * 1.25, 4);
    g.endFill();
}

void drawBowGraph(platform::Graphics& g, double w, double h) {
    // In a 100 x 64 button the string runs down x = 42 from about 11.5 to 52.5, and the arrow
    // crosses it at y = 32 from x = 28 to 72.
    const double cx = w / 2, top = h * 0.18, bottom = h * 0.82;
    g.lineStyle(4, 0x6B3F16);
    g.moveTo(cx - 8, top);
    g.curveTo(cx + 14, h / 2, cx - 8, bottom);
    g.lineStyle(1.5, 0xF0F0F0);
    g.moveTo(cx - 8, top);
    g.lineTo(cx - 8, bottom);
    g.lineStyle(2.5, 0x303030);
    g.moveTo(cx - 22, h / 2);
    g.lineTo(cx + 22, h / 2);
    g.moveTo(cx + 16, h / 2 - 5);
    g.lineTo(cx + 22, h / 2);
    g.lineTo(cx + 16, h / 2 + 5);
    g.clearLineStyle();
}

}  // namespace

void CardButton::show(bool on) const {
    // Both parts are set together, so a caller that wants the button without its overlay has to
    // hide the overlay after this call, as `showButtons` does.
    button->setVisible(on);
    over->setVisible(on);
}

PlayerCard::PlayerCard(app::WindowKit& kit, int tip_, PlayerCardHost& host, platform::Gateway& gateway,
                       platform::PictureLoader* pictures)
    : app::Window(kit),
      tip(tip_),
      host_(host),
      gateway_(gateway),
      pictures_(pictures),
      sd_(kit.scene().env().timers),
      sd2_(kit.scene().env().timers) {}

std::shared_ptr<PlayerCard> PlayerCard::create(app::WindowKit& kit, int tip, PlayerCardHost& host,
                                               platform::Gateway& gateway, platform::PictureLoader* pictures) {
    return built(new PlayerCard(kit, tip, host, gateway, pictures));
}

// The card's own start: drawn and wired, the confirmation hidden, its labels, then hidden
// until its show timer.
void PlayerCard::build() {
    setName(tip == people::kListCard ? "playerInfoBigWin" : "playerInfoWin");
    // The parts are added from back to front: the background first, and the confirmation last so
    // that it covers the buttons and the text.
    addBack();
    addInfo();
    addButtons();
    // Only one of the two sets exists on a card: `messages` stays null on the seat card, `bomb`
    // and `bow` on the list card. Code shared by both forms has to check `tip` or the pointer
    // first.
    if (tip == people::kSeatCard) addItems();
    else addConversation();
    addConfirmation();
    b4.button->setLabel(lang(275));
    setVisible(false);
    // The timer holds the card weakly, so a card that is gone before the delay ends is neither
    // kept alive nor touched.
    std::weak_ptr<PlayerCard> weak = std::static_pointer_cast<PlayerCard>(self());
    sd2_.once(kShowMs, [weak] {
        if (auto me = weak.lock()) me->initLater();
    });
}

void PlayerCard::addBack() {
    const Layout& l = layoutOf(tip);
    // The list card gets a full-size area of its own as background, while the seat card only puts
    // a blocker over the table and draws its panel on that.
    back = tip == people::kListCard ? app::ui::makeArea(app::kDesignWidth, app::kDesignHeight, theme::kFelt)
                                    : app::ui::makeBlocker(app::kDesignWidth, app::kDesignHeight, theme::kBlockerAlpha);
    back->setName("back");
    addChild(back);
    if (tip == people::kListCard) return;
    auto panel = app::ui::makePanel(l.panelW, l.panelH);
    panel->setPosition(l.panelX, l.panelY);
    addChild(panel);
}

void PlayerCard::addInfo() {
    const Layout& l = layoutOf(tip);
    upanel = PicturePanel::create(kit().scene().env().timers, pictures_);
    upanel->setPosition(l.picX, l.picY);
    // The 110 x 76 picture box becomes 220 x 152. On the list card it then ends at y = 238, above
    // the text that starts at 260.
    upanel->setScale(kPictureScale);
    addChild(upanel);
    txt = app::ui::makeHtmlLabel("", l.txtW, l.txtH, {.size = 17, .color = theme::kText});
    txt->setName("txt");
    txt->setPosition(l.txtX, l.txtY);
    addChild(txt);
    stat = app::ui::addLabel(*this, "stat", l.statX, l.statY, l.statW, {.size = 16, .color = theme::kButtonTop, .bold = true});
}

void PlayerCard::addButtons() {
    const Layout& l = layoutOf(tip);
    std::weak_ptr<PlayerCard> weak = std::static_pointer_cast<PlayerCard>(self());
    // Makes a button and its overlay at the same place, the overlay added second so that it is
    // drawn on top. The action is a member pointer, called through `me.get()` because `shared_ptr`
    // has no `->*` operator.
    auto make = [&](const char* name, Mark mark, double x, double y, double w, double h, void (PlayerCard::*act)()) {
        CardButton b{app::ui::Button::create("", w, h, [weak, act] {
                         if (auto me = weak.lock()) (me.get()->*act)();
                     }),
                     makeOverlay(mark, h)};
        b.button->setName(name);
        b.button->setPosition(x, y);
        b.over->setName(std::string(name) + "over");
        b.over->setPosition(x, y);
        addChild(b.button);
        addChild(b.over);
        return b;
    };
    b1 = make("b1", Mark::Plus, l.b1X, l.b1Y, l.buttonW, l.buttonH, &PlayerCard::addFriendFunc);
    b2 = make("b2", Mark::Stop, l.b2X, l.b2Y, l.buttonW, l.buttonH, &PlayerCard::showBlockSection);
    b3 = make("b3", Mark::Warning, l.b3X, l.b3Y, l.b3W, l.b3H, &PlayerCard::raportFunc);
    b4 = make("b4", Mark::Arrow, l.b4X, l.b4Y, l.b4W, l.buttonH, &PlayerCard::goFunc);
    xbut = app::ui::CloseButton::create([weak] {
        if (auto me = weak.lock()) me->tryclose();
    });
    xbut->setName("xbut");
    // On the seat card the cross straddles the panel's upper right corner: the corner is at (874,
    // 110), and the middle of the cross lies 6 inside it, at (868, 116).
    if (tip == people::kSeatCard)
        xbut->setPosition(l.panelX + l.panelW - theme::kCloseSize / 2 - 6, l.panelY - theme::kCloseSize / 2 + 6);
    else xbut->setPosition(app::kDesignWidth - theme::kCloseSize - 12, 12);
    addChild(xbut);
}

void PlayerCard::addItems() {
    const Layout& l = layoutOf(tip);
    std::weak_ptr<PlayerCard> weak = std::static_pointer_cast<PlayerCard>(self());
    auto item = [&](const char* name, double x, void (*draw)(platform::Graphics&, double, double), void (PlayerCard::*act)()) {
        auto b = app::ui::Button::create("", kItemW, kItemH, [weak, act] {
            if (auto me = weak.lock()) (me.get()->*act)();
        });
        b->setName(name);
        auto graph = std::make_shared<platform::Shape>();
        graph->setName(std::string(name) + "Graph");
        draw(graph->graphics(), kItemW, kItemH);
        b->addChild(graph);
        // The items stand in a row under the enlarged picture: 134 + 76 * 2 + 16 = 302 on the seat
        // card. With a height of 64 they end at 366, above the buttons at 390.
        b->setPosition(x, l.picY + table::seats::kPictureBoxHeight * kPictureScale + 16);
        addChild(b);
        return b;
    };
    bomb = item("bomb", l.picX, drawBombGraph, &PlayerCard::bombf);
    bow = item("bow", l.picX + kItemW + 20, drawBowGraph, &PlayerCard::bowf);
}

void PlayerCard::addConversation() {
    std::weak_ptr<PlayerCard> weak = std::static_pointer_cast<PlayerCard>(self());
    messages = Conversation::create(kit(), gateway_,
                                    {.status = [weak](const std::string& text) {
                                         // The conversation may report after the card has left the
                                         // stage; such a text is dropped.
                                         if (auto me = weak.lock(); me && me->onStage()) me->setStatus(text);
                                     },
                                     .send = [weak] {
                                         // Sending from the conversation takes the same path as a
                                         // tap on `b3`, so the check for an empty text in
                                         // `raportFunc` covers both.
                                         if (auto me = weak.lock()) me->raportFunc();
                                     }});
    messages->setPosition(kConversationX, kConversationY);
    addChild(messages);
}

void PlayerCard::addConfirmation() {
    blockb2 = std::make_shared<platform::Sprite>();
    blockb2->setName("blockb2");
    // A dimmed cover whose taps reach the panel's cancel.
    auto dim = std::make_shared<platform::Sprite>();
    dim->graphics().beginFill(theme::kBlocker, 0.3);
    dim->graphics().drawRect(0, 0, app::kDesignWidth, app::kDesignHeight);
    dim->graphics().endFill();
    blockb2->addChild(dim);
    auto panel = app::ui::makePanel(kConfirmW, kConfirmH);
    panel->setPosition(kConfirmX, kConfirmY);
    blockb2->addChild(panel);
    const app::ui::LabelStyle style{.size = 18, .color = theme::kText, .align = platform::TextAlign::Center};
    blockTxt = app::ui::addLabel(*blockb2, "txt", kConfirmX + 20, kConfirmY + 30, kConfirmW - 40, {.size = 20,
                        .color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Center});
    blockTxt2 = app::ui::addLabel(*blockb2, "txt2", kConfirmX + 20, kConfirmY + 90, kConfirmW - 40, style);
    blockTxt3 = app::ui::addLabel(*blockb2, "txt3", kConfirmX + 20, kConfirmY + 140, kConfirmW - 40, style);
    std::weak_ptr<PlayerCard> weak = std::static_pointer_cast<PlayerCard>(self());
    // The listener sits on the whole cover, so a tap on the dimmed area, the panel or its texts
    // cancels.
    blockb2->addEventListener(events::kClick, [weak](platform::Event&) {
        if (auto me = weak.lock()) me->hideBlockSection();
    });
    addChild(blockb2);
    // The confirming button is a child of the card and not of `blockb2`, so its tap does not
    // bubble into the cancel listener above. The price is that both have to be shown and hidden
    // separately, which `hideBlockSection` does for closing.
    blockb1 = app::ui::Button::create("", 220, 54, [weak] {
        if (auto me = weak.lock()) me->blockUserFunc();
    });
    blockb1->setName("blockb1");
    blockb1->setPosition(kConfirmX + (kConfirmW - 220) / 2, kConfirmY + kConfirmH - 84);
    addChild(blockb1);
    blockTxt->setText(lang(276));
    blockTxt2->setText(lang(277));
    blockTxt3->setText(lang(125));
    blockb1->setLabel(lang(124));
    hideBlockSection();
}

// --- filling the card ------------------------------------------------------------------------

void PlayerCard::addPlayerInfo(const std::string& name, const Value& record) {
    const auto& s = kit().state();
    std::string text = people::cardText(tip, name, record, s.flags.thisisTournament, s.lists);
    // Replaces the whole text, including a last-seen line from an earlier call, so filling the
    // card again does not pile lines up.
    txt->setHtmlText(text);
    if (tip == people::kSeatCard) {
        // A missing or out-of-range value is no stamp; it is never cast to a whole number.
        const double stamp = record["stamp"].toNumber();
        // The fraction is cut off: 3.7 gives stamp 3, while 0.5 and 7.2 are out of range and give
        // 0. NaN fails both comparisons and gives 0 too. A 0 makes `addStamp` remove the old
        // stamp.
        addStamp(stamp >= 1 && stamp <= 7 ? static_cast<int>(stamp) : 0);
    }
    if (!record["thumb"].isNone()) loadPic(record.text("thumb"));
    const people::CardFacts facts{
        .tip = tip,
        .own = name == s.identity.username,
        .isFriend = s.lists.prieteniArray[name].looseEquals(Value(1)),
        .blocked = table::seats::isBlocked(s.identity.blocked_users, name),
        .reported = record["raportat"].truthy(),
        .topList = s.switches.prieteniWindowTip == "top",
    };
    showButtons(people::cardButtons(facts));
    // This has to come after the text was set, because `showLastSeen` appends to what `txt`
    // already holds.
    if (tip == people::kListCard) showLastSeen(record);
    else b4.show(false);
    b2.button->setLabel(lang(181));
    b3.button->setLabel(lang(182));
    // The button actions and `initLater` read these two. On the list card they must be set before
    // the show timer fires, since it starts the conversation with them.
    uname = name;
    uid = record["uid"];
}

void PlayerCard::showButtons(const people::CardButtons& shown) {
    b1.show(shown.friendShown);
    // `show` has just switched the overlay on together with the button, so it is corrected here.
    // Its visibility is more than decoration: `addFriendFunc` reads it to choose between adding
    // and removing.
    if (shown.friendShown) {
        b1.button->setLabel(lang(shown.friendAdds ? 180 : 187));
        b1.over->setVisible(shown.friendAdds);
    }
    if (bomb) bomb->setVisible(shown.itemsShown);
    if (bow) bow->setVisible(shown.itemsShown);
    b2.show(shown.blockShown);
    b3.show(shown.reportShown);
}

void PlayerCard::showLastSeen(const Value& record) {
    const auto seen = people::parseLastSeen(record["lastSeenAt"].isNone() ? "" : record.text("lastSeenAt"));
    // Without a readable last-seen value there is no place to go to, so the button goes and the
    // text stays as it was.
    if (!seen) {
        b4.show(false);
        return;
    }
    const auto line = people::lastSeenLine(*seen, kit().state().identity.limba == "ro");
    txt->setHtmlText(txt->htmlText() + line.html);
    b4.show(line.atTable);
    // `goFunc` uses the stored room and table. They are written only when `b4` is shown, so a tap
    // on it finds values from this record.
    if (line.atTable) {
        cnr = line.room;
        masa = line.table;
    }
}

void PlayerCard::initLater() {
    setVisible(true);
    if (tip == people::kListCard) {
        // On another player's list card `b3` becomes the send button: it is shown whatever
        // `showButtons` decided, and the label set by `addPlayerInfo` is replaced. On the player's
        // own card the conversation is hidden instead.
        if (uname != kit().state().identity.username) {
            messages->startInit(uname, uid);
            b3.button->setVisible(true);
            b3.button->setLabel(lang(47));
            b3.over->setVisible(false);
        } else {
            messages->setVisible(false);
        }
    }
    xbut->setVisible(tip == people::kSeatCard);
}

void PlayerCard::loadPic(const std::string& url) {
    // The address is kept in the card and read when the timer fires, so the load uses the latest
    // one asked for.
    thg = url;
    std::weak_ptr<PlayerCard> weak = std::static_pointer_cast<PlayerCard>(self());
    sd_.once(kPictureMs, [weak] {
        if (auto me = weak.lock()) me->upanel->loadPic(me->thg);
    });
}

void PlayerCard::addStamp(int n) {
    // The old stamp goes first, so repeated calls do not stack stamps, and a number outside 1 to 7
    // just clears it.
    if (stamp) stamp->removeFromParent();
    stamp.reset();
    if (n < 1 || n > 7) return;
    stamp = std::make_shared<platform::Sprite>();
    stamp->setName("stamp");
    table::view::drawTrophy(stamp->graphics(), n, 64);
    // Drawn at 64 and halved to 32, 5 in from the picture's corner: at (243, 139) on the seat
    // card.
    stamp->setScale(0.5);
    stamp->setPosition(upanel->x() + 5, upanel->y() + 5);
    addChild(stamp);
}

// --- the buttons -----------------------------------------------------------------------------

void PlayerCard::addFriendFunc() {
    // The plus overlay is the only record of which action the button stands for; hiding it for
    // another reason would turn adding into removing.
    if (b1.overShown()) host_.addFriend(uid, uname);
    else host_.delFriend(uid, uname);
}

void PlayerCard::showBlockSection() {
    // `blockUserFunc` decides by this value. The texts are set again each time because `itemFunc`
    // writes its own into the same labels.
    tipFunctie = "blocare";
    blockTxt->setText(lang(276));
    blockTxt2->setText(lang(277));
    blockTxt3->setText(lang(125));
    blockb1->setLabel(lang(124));
    blockb2->setVisible(true);
    blockb1->setVisible(true);
}

void PlayerCard::itemFunc(const char* kind) {
    tipFunctie = kind;
    const auto& s = kit().state();
    const double price = table::protocol::thrownItemPrice(s.balances.itemBombPrice, s.table.maxCRED);
    blockTxt->setText(lang(303) + ": " + platform::numberToText(price) + " " + lang(13));
    const bool affordable = !(host_.ownChips() < price);
    blockTxt2->setText(lang(affordable ? 304 : 290));
    blockb2->setVisible(true);
    blockb1->setVisible(affordable);
}

void PlayerCard::hideBlockSection() {
    blockb2->setVisible(false);
    blockb1->setVisible(false);
}

void PlayerCard::blockUserFunc() {
    hideBlockSection();
    // After a block the card stays open, so that `blockAnswered` can write the outcome on it. A
    // thrown item closes the card once the host has been told.
    if (tipFunctie == "blocare") {
        host_.blockUser(uid, uname);
        return;
    }
    host_.bombUser(uid, tipFunctie);
    removeFromParent();
}

void PlayerCard::raportFunc() {
    // The seat card reports the player; the list card sends the typed message, and an empty one is
    // not sent. `messages` exists only on the list card, so the early return also guards the
    // access below.
    if (tip == people::kSeatCard) {
        host_.reportUser(uid, uname);
        return;
    }
    const std::string text = messages->txt->text();
    if (!text.empty()) messages->sendMessage(uid, uname, text);
}

void PlayerCard::goFunc() {
    auto& s = kit().state();
    // The step and the room are stored first, so they are in place when `gotoTable` runs.
    s.navigation.NEXT_STEP = "lamasa";
    s.table.cnr = cnr;
    kit().links().table().gotoTable(masa, "", true);
}

void PlayerCard::tryclose() { removeFromParent(); }

// --- the replies -----------------------------------------------------------------------------

void PlayerCard::friendAdded() {
    b1.show(false);
    setStatus(uname + " " + lang(183));
}

void PlayerCard::blockAnswered(bool refused) {
    // A refusal leaves the block button in place, so the player can try again; only an accepted
    // block removes it.
    if (refused) {
        setStatus(lang(186));
        return;
    }
    b2.show(false);
    setStatus(uname + " " + lang(184));
}

void PlayerCard::reportAnswered() {
    b3.show(false);
    setStatus(uname + " " + lang(185));
}

void PlayerCard::reArrangeItems(const app::ScreenOffsets& fit) {
    // Only the background follows the screen; the other parts keep their design positions.
    app::stretchBackground(*back, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
}

}  // namespace lobby
