#include "lobby/rooms/RoomsWindow.h"

#include "app/SceneState.h"
#include "app/ScreenFit.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "lobby/rows/RowClips.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"

namespace lobby {

namespace theme = app::ui::theme;

namespace {

// The design: the room buttons in a column on the left, the table list in a panel beside them.
constexpr double kButtonX = 36, kButtonY = 100, kButtonW = 260, kButtonH = 96, kButtonStep = 112;
constexpr double kPanelX = 320, kPanelY = 96, kPanelW = 740, kPanelH = 444;
// The list's parent is drawn 2.5 times its size and the list 0.61 times that, so that three
// rows fill the visible area between the list's start and its bottom edge and a fourth one
// stays out of it.
constexpr double kViewportScale = 2.5, kListScale = 0.61;
constexpr double kListScreenX = 339, kListScreenY = 110;
constexpr double kBottomBarY = 550;

void drawRoomFace(platform::Graphics& g) {
    g.lineStyle(2, theme::kButtonRim);
    g.beginVerticalGradientFill(theme::kButtonTop, theme::kButtonBottom, 0, kButtonH);
    g.drawRoundRect(0, 0, kButtonW, kButtonH, theme::kButtonCorner * 2);
    g.endFill();
}

}  // namespace

std::shared_ptr<RoomsWindow> RoomsWindow::create(app::WindowKit& kit, Actions actions) {
    return built(new RoomsWindow(kit, std::move(actions)));
}

void RoomsWindow::build() {
    setName("camereWin");
    addBackground();
    addTableList();
    addRoomButtons();
    infoTxt = app::ui::makeLabel("", kPanelW, {.size = 20, .color = theme::kButtonTop, .bold = true,
                                               .align = platform::TextAlign::Center});
    infoTxt->setName("infoTxt");
    infoTxt->setPosition(kPanelX, kBottomBarY + 28);
    addChild(infoTxt);
}

void RoomsWindow::addBackground() {
    background_.addTo(*this, kBottomBarY);
    txt = app::ui::makeLabel("", 500, {.size = 26, .color = theme::kText, .bold = true,
                                       .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setPosition((app::kDesignWidth - 500) / 2, 20);
    addChild(txt);
    // A darker well than the rows, so that the felt of a plain row stands out.
    auto panel = app::ui::makeWell(kPanelW, kPanelH);
    panel->setName("listBack");
    panel->setPosition(kPanelX, kPanelY);
    addChild(panel);
}

void RoomsWindow::addTableList() {
    cambuts = rows::LobbyList::create(kit());
    cambuts->setScale(kListScale);
    auto viewport = rows::LobbyList::makeViewport(cambuts, rows::kRowWidth * kListScale, kListY);
    viewport->setScale(kViewportScale);
    viewport->setPosition(kListScreenX, kListScreenY - kListY * kViewportScale);
    addChild(viewport);
    std::weak_ptr<RoomsWindow> weak = std::static_pointer_cast<RoomsWindow>(self());
    cambuts->setTableActions({
        .rulesNotice = [weak](const rows::TableRow& row) {
            if (auto me = weak.lock(); me && me->actions_.rulesNotice) me->actions_.rulesNotice(row);
        },
        .goPass = [weak] { if (auto me = weak.lock()) me->goPass(); },
        .showInfo = [weak](const std::string& text) { if (auto me = weak.lock()) me->setInfo(text); },
    });
    cambuts->setY(kListY);
}

void RoomsWindow::addRoomButtons() {
    std::weak_ptr<RoomsWindow> weak = std::static_pointer_cast<RoomsWindow>(self());
    for (int i = 0; i < kRoomCount; ++i) {
        const std::string n = std::to_string(i + 1);
        const double y = kButtonY + kButtonStep * i;
        auto face = std::make_shared<platform::Sprite>();
        face->setName("b" + n);
        drawRoomFace(face->graphics());
        face->setPosition(kButtonX, y);
        addChild(face);
        b[static_cast<std::size_t>(i)] = face;

        // The label keeps its designed text, the room's number, until a rooms reply names the room.
        auto label = app::ui::makeLabel(n, kButtonW - 20, {.size = 19, .color = theme::kButtonText, .bold = true,
                                                           .align = platform::TextAlign::Center});
        label->setName("txtb" + n);
        label->setWordWrap(true);
        label->setMultiline(true);
        label->setX(kButtonX + 10);
        addChild(label);
        txtb[static_cast<std::size_t>(i)] = label;
        setRoomLabel(i + 1, n);

        // The tap area lies over the face and its label and catches every tap on them.
        auto area = std::make_shared<platform::Sprite>();
        area->setName("b" + n + "b");
        area->graphics().beginFill(0x000000, 0);
        area->graphics().drawRect(0, 0, kButtonW, kButtonH);
        area->graphics().endFill();
        area->setPosition(kButtonX, y);
        area->addEventListener(platform::events::kClick, [weak, room = i + 1](platform::Event&) {
            if (auto me = weak.lock()) me->b1clk(room);
        });
        addChild(area);
        bb[static_cast<std::size_t>(i)] = area;
    }
}

// The label of room `room`, on one or two lines, in the middle of its face.
void RoomsWindow::setRoomLabel(int room, const std::string& text) {
    auto& label = *txtb[static_cast<std::size_t>(room - 1)];
    label.setText(text);
    label.setHeight(label.textHeight() + 2 * platform::TextField::kGutter + 2);
    label.setY(kButtonY + kButtonStep * (room - 1) + (kButtonH - label.height()) / 2);
}

void RoomsWindow::dimRoom(int room) {
    for (int i = 0; i < kRoomCount; ++i) b[static_cast<std::size_t>(i)]->setAlpha(i + 1 == room ? kDimmed : 1.0);
}

void RoomsWindow::b1clk(int room) {
    for (auto& face : b) face->setAlpha(1);
    auto& s = kit().state();
    if (!roomAllowed(room, s.balances.credits, limits)) {
        setInfo(refusalLine(limits.of(room), lang(240), lang(13)));
        dimRoom(static_cast<int>(s.navigation.lastCameraSelected));
        return;
    }
    if (actions_.gotoRoom) actions_.gotoRoom(room);
    dimRoom(room);
    s.navigation.lastCameraSelected = room;
    setInfo("");
    kit().writeKey("lastCameraSelected", room);
}

void RoomsWindow::add(const platform::Value& camere) {
    limits.takeTexts(lang(2), lang(3), lang(5));
    for (int i = 1; i <= kRoomCount; ++i) {
        const platform::Value& value = camere[i];
        if (!value.isNone()) setRoomLabel(i, roomLabel(lang(256 + i), value));
    }
}

void RoomsWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    background_.fit(fit);
    if (!fit.nuMaiFacResize) return;
    txt->setY(20 - fit.offSetY);
    infoTxt->setY(kBottomBarY + 28 + fit.offSetY);
}

}  // namespace lobby
