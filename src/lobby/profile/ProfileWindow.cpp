/*
 * Lays out the profile page, fills it from the shared game state and passes its links and buttons
 * on to the owning Profile. build() makes the fields empty, so initIt() and refresh(), which write
 * straight into them, must come after it. Buttons and the delayed picture load go through the app
 * root by method name and come back through invoke(). An unblock empties its entry in blockedArray
 * first and then goes to the owner, which can hand the name back with restoreBlocked().
 */
#include "lobby/profile/ProfileWindow.h"

#include <cmath>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/SoundEffects.h"
#include "app/Timers.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "lobby/profile/BlockedPlayers.h"
#include "lobby/profile/Profile.h"
#include "platform/display/HtmlText.h"
#include "services/FormatNumar.h"
#include "services/account/PasswordMask.h"
#include "table/seats/PictureFit.h"
#include "table/seats/SeatPictures.h"
#include "table/view/TableDrawing.h"

namespace lobby {

namespace {

using app::kDesignHeight;
using app::kDesignWidth;

// The picture column on the left: the panel shown at twice its size, the two buttons and the
// upload's status below it; the account's lines on the right.
constexpr double kPanelScale = 2;
// Stage position of the panel's top-left corner. The stamp is placed from the same two values, so
// it moves along with the panel.
constexpr double kPanelX = 100, kPanelY = 104;
constexpr double kColumnX = 70, kColumnW = 280;
constexpr double kButtonH = 44;
// The lines run from x = 410 to 60 units short of the right edge.
constexpr double kLinesX = 410, kLinesW = kDesignWidth - kLinesX - 60;
constexpr double kTrophySize = 88;

std::string number(double value) { return platform::numberToText(value); }

// The own picture: the social picture or the default one for an account without a picture of
// its own, else the large own picture.
std::string ownPictureUrl(const app::WindowKit& kit) {
    const auto& id = kit.state().identity;
    const auto& config = kit.config();
    const table::seats::PictureHosts hosts{config.imagesHost, config.socialPictureHost};
    const auto& store = kit.scene().shO;
    // Without the shared object, or without a social login in it, the social id is passed as 0.
    const bool social = store && store->data["fromFacebook"].toNumber() == 1;
    const table::seats::PlayerPicture picture{id.thumb, social ? store->data["faceBookId"].toNumber() : 0};
    // An empty thumb would miss this test and ask for a large picture, so initIt() fills in the
    // default name before calling here.
    if (id.thumb == table::seats::kDefaultPicture) return table::seats::smallPictureUrl(hosts, picture);
    return table::seats::largePictureUrl(hosts, picture);
}

}  // namespace

// The constructor adds nothing to the window: build() is virtual, and a call from the base
// constructor would not reach this class.
std::shared_ptr<ProfileWindow> ProfileWindow::create(app::WindowKit& kit, Profile& owner, Services services) {
    return built(new ProfileWindow(kit, owner, services));
}

// upload_ receives the window while it is still being constructed, before build() has made txt5 or
// the buttons, so the constructor of PhotoUpload must not touch those fields.
ProfileWindow::ProfileWindow(app::WindowKit& kit, Profile& owner, Services services)
    : app::Window(kit), owner_(owner), pictures_(services.pictures), upload_(*this, services.gallery, services.http) {}

void ProfileWindow::build() {
    setName("profil");
    // Added first, so the backdrop is drawn behind everything that follows.
    back = app::ui::makePanel(kDesignWidth, kDesignHeight);
    back->setName("back");
    addChild(back);
    txt = app::ui::makeLabel("", kDesignWidth, {.size = 30, .bold = true, .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setY(22);
    addChild(txt);
    txtf = app::ui::makeLabel("", kDesignWidth, {.size = 16, .color = app::ui::theme::kButtonTop,
                                                 .align = platform::TextAlign::Center});
    txtf->setName("txtf");
    txtf->setY(62);
    addChild(txtf);
    addPictureColumn();
    addAccountLines();
}

void ProfileWindow::addPictureColumn() {
    upanel = PicturePanel::create(kit().scene().env().timers, pictures_);
    upanel->setPosition(kPanelX, kPanelY);
    upanel->setScale(kPanelScale);
    addChild(upanel);
    // The box height is doubled because the panel is drawn at twice its size; 26 more units
    // separate it from the first button. The second button then starts 58 lower (44 + 14) and the
    // status text 120 lower (2 * 58 + 4).
    const double buttonsY = kPanelY + table::seats::kPictureBoxHeight * kPanelScale + 26;
    b32 = app::ui::Button::create("", kColumnW, kButtonH, [this] { startFrameSlot(kUploadSlot, "cpframe"); });
    b32->setName("b32");
    b32->labelField()->setName("txt32");
    b32->setPosition(kColumnX, buttonsY);
    addChild(b32);
    b1 = app::ui::Button::create("", kColumnW, kButtonH, [this] { startFrameSlot(kSettingsSlot, "b1frame"); });
    b1->setName("b1");
    b1->labelField()->setName("txtb1");
    b1->setPosition(kColumnX, buttonsY + kButtonH + 14);
    addChild(b1);
    txt5 = app::ui::makeLabel("", kColumnW, {.size = 15, .color = app::ui::theme::kButtonTop,
                                             .align = platform::TextAlign::Center});
    txt5->setName("txt5");
    // The status text may wrap within the column, so it gets a fixed height of 80.
    txt5->setWordWrap(true);
    txt5->setMultiline(true);
    txt5->setHeight(80);
    txt5->setPosition(kColumnX, buttonsY + 2 * (kButtonH + 14) + 4);
    addChild(txt5);
}

void ProfileWindow::addAccountLines() {
    parola = addLine("parola", 108, false);
    pcte = addLine("pcte", 150, true);
    pcte->setMouseEnabled(true);  // its shop link takes taps
    pcte2 = addLine("pcte2", 190, true);
    premium = addLine("premium", 230, false);
    ej = addLine("ej", 270, true);
    turnee = addLine("turnee", 322, false, 18);
    turnee2 = addLine("turnee2", 352, false, 16);
    turnee2->setWordWrap(true);
    turnee2->setMultiline(true);
    turnee2->setHeight(150);
    blocked = addLine("blocked", 530, true);
    blocked->setMouseEnabled(true);
    // One handler serves the three fields, so it tells links apart by the event's text and not by
    // the field tapped.
    for (auto* field : {pcte.get(), ej.get(), blocked.get()})
        field->addEventListener(platform::events::kLink, [this](platform::Event& e) { linkClicked(e.text); });
}

// The field's height follows the type size: the default 20 gives 34, and 18 gives 32. A line that
// wraps, such as turnee2, needs its height set again afterwards.
platform::TextFieldPtr ProfileWindow::addLine(const std::string& name, double y, bool html, double size) {
    auto line = html ? app::ui::makeHtmlLabel("", kLinesW, size + 14, {.size = size})
                     : app::ui::makeLabel("", kLinesW, {.size = size, .bold = name == "turnee"});
    line->setName(name);
    line->setPosition(kLinesX, y);
    addChild(line);
    return line;
}

void ProfileWindow::initIt() {
    auto& s = kit().state();
    txt->setText(lang(17) + ": " + s.identity.username);
    showPassword(s.identity.pass2);
    txt5->setText("");
    b1->setLabel(lang(349));
    b32->setLabel(lang(122));
    addStamp(s.identity.stamp);
    // Written back to the shared state, so later readers of the identity see the default name too.
    if (s.identity.thumb.empty()) s.identity.thumb = table::seats::kDefaultPicture;
    loadPic(ownPictureUrl(kit()));
    pcte->setHtmlText(pointsLine(true));
    pcte2->setHtmlText(lang(121) + " <b>" + services::formatNumar(number(s.balances.creditsazi)));
    premium->setText(lang(291) + ": " + services::formatNumar(number(s.balances.numarJOCURI)));
    ej->setHtmlText(lang(292) + ": " + services::formatNumar(number(s.balances.biggestWIN)));
    turnee->setText(lang(208));
    turnee2->setText(s.switches.rezultateTurnee);
    showBlockedLink();
    blockedArray = blocked::splitBlocked(s.identity.blocked_users);
}

// Leaves the title, password line, stamp, picture and upload status as they are. The games and
// biggest-win lines are emptied, and txtf, blank since build(), gets its text.
void ProfileWindow::refresh() {
    auto& s = kit().state();
    pcte->setHtmlText(pointsLine(false));
    pcte2->setHtmlText(lang(121) + " <b>" + number(s.balances.creditsazi));
    txtf->setText(lang(127));
    turnee->setText(lang(208));
    turnee2->setText(s.switches.rezultateTurnee);
    premium->setText("");
    ej->setHtmlText("");
    showBlockedLink();
    // Replaces the whole list, so an index taken from the old one may no longer point at the same
    // name.
    blockedArray = blocked::splitBlocked(s.identity.blocked_users);
}

// The points, grouped unless the account is premium, and the shop link; a refresh writes them
// plain, without the link.
std::string ProfileWindow::pointsLine(bool withShopLink) const {
    const auto& s = kit().state();
    const std::string points = number(s.balances.credits);
    if (!withShopLink) return lang(44) + " <b>" + points;
    return lang(44) + " <b>" + (s.identity.isVip ? points : services::formatNumar(points)) +
           " [ <a href='event:premium'><font color='#ffee00'>" + lang(177) + "</font></a> ]";
}

void ProfileWindow::showBlockedLink() {
    blocked->setHtmlText("<a href='event:lista'>[ <font color='#ffee00'>" + lang(173) + "</font> ]</a>");
}

// initIt() and the account windows both write the line through here, so the field receives the
// masked form either way.
void ProfileWindow::showPassword(const std::string& password) {
    parola->setText(lang(72) + ": " + services::maskPassword(password));
}

// The small trophy of the stamp over the picture's top-left corner, at half its size.
void ProfileWindow::addStamp(double n) {
    // The old stamp goes before the number is checked, so a number without a trophy leaves the
    // corner empty.
    if (stamp) stamp->removeFromParent();
    stamp.reset();
    // Whole numbers from 1 to 7 pass. The range test is negated so that NaN, which fails both
    // comparisons, is turned away as well; 3.5 passes the range but differs from its floor, 3.
    if (!(n >= 1 && n <= 7) || n != std::floor(n)) return;
    stamp = std::make_shared<platform::Sprite>();
    stamp->setName("stamp");
    table::view::drawTrophy(stamp->graphics(), static_cast<int>(n), kTrophySize);
    // The 88-unit trophy ends up 44 units wide. Its offset of 5 panel units becomes 10 on the
    // stage, which puts it at (110, 114).
    stamp->setScale(0.5);
    stamp->setPosition(kPanelX + 5 * kPanelScale, kPanelY + 5 * kPanelScale);
    stamp->setMouseEnabled(false);
    addChild(stamp);
}

void ProfileWindow::loadPic(const std::string& url) {
    // The address travels as the argument of the delayed call and reaches the panel through
    // invoke(). Without a root no load is queued.
    if (auto* root = kit().root()) root->addinterval(self(), "loadPicFrame", kPictureDelayMs, platform::Value(url));
}

void ProfileWindow::clickSound(const app::WindowKit& kit) {
    if (kit.state().flags.sndAllow) kit.sounds().playSound1();
}

void ProfileWindow::linkClicked(const std::string& link) {
    clickSound(kit());
    if (link == "premium") owner_.openShop();
    else owner_.openBlockedList();
}

// The entry is emptied in place and not erased, so the indexes held by the other links stay valid.
// With three names, unblocking index 1 leaves 0 and 2 where they were, and a second tap on 1 finds
// it empty and sends nothing.
void ProfileWindow::inlaturaBlocat(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= blockedArray.size() || blockedArray[index].empty()) return;
    // Copied before the entry is cleared, since the owner needs the name to restore it if the
    // request fails.
    playerToRemoveBlockFrom = blockedArray[index];
    blockedArray[index].clear();
    const auto left = blocked::remaining(blockedArray);
    owner_.removeBlocked(left.joined, left.count, {index, playerToRemoveBlockFrom});
}

void ProfileWindow::restoreBlocked(int index, const std::string& name) {
    // Only an entry that is still empty is filled, so a name put there by a refresh in the
    // meantime is kept.
    if (index >= 0 && static_cast<std::size_t>(index) < blockedArray.size() && blockedArray[index].empty())
        blockedArray[index] = name;
}

// Each press waits for the next frame, so the press is drawn before what it opens.
void ProfileWindow::startFrameSlot(int slot, const char* method) {
    // The method name must be one that invoke() knows. Without frame slots the press does nothing.
    if (auto* slots = kit().slots()) slots->startFrame(slot, self(), method, platform::Value(), true);
}

void ProfileWindow::cpframe() {
    upload_.initF();
    clickSound(kit());
}

void ProfileWindow::b1frame() {
    owner_.openAccountSettings();
    // The page is hidden, not removed, so its texts and blockedArray are kept while the settings
    // are open.
    setVisible(false);
}

// Entry point for the steps queued by name; a new one needs its branch here. The last two names
// are forwarded to upload_, and an unknown name gets the base class's answer.
bool ProfileWindow::invoke(std::string_view name, const platform::Value& args) {
    if (name == "cpframe") cpframe();
    else if (name == "b1frame") b1frame();
    else if (name == "loadPicFrame") upanel->loadPic(args.toText());
    else if (name == "onImageLoaded") upload_.onImageLoaded();
    else if (name == "resumeLoad") upload_.resumeLoad();
    else return app::Window::invoke(name, args);
    return true;
}

void ProfileWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    // Only the backdrop is stretched to the screen; the fields and buttons keep their design
    // positions.
    app::stretchBackground(*back, fit, 0, 0, kDesignWidth, kDesignHeight);
}

}  // namespace lobby
