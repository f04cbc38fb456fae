/*
 * Builds the main menu from tables of named places and turns taps on it into calls on the other
 * screens. Names tie the parts together: one string names the child, selects the branch in onTap
 * and keys the maps of home positions and texts. build() creates the children and then subscribes
 * to the frame event, which steps the points counter and the bonus caption until the window leaves
 * the stage. Texts go through setLabel, so that label() and the displayed text agree. The banner
 * picture arrives later through a callback, tracked by a ticket so it can be cancelled.
 */
#include "lobby/main_menu/FirstWindow.h"

#include <algorithm>
#include <cmath>

#include "app/Scene.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "lobby/main_menu/MainMenuRules.h"
#include "lobby/main_menu/MenuLogo.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "lobby/trophies/TrophyRoom.h"
#include "lobby/tutorial/Tutorial.h"
#include "lobby/wheel/BonusWheel.h"
#include "lobby/wheel/WheelScreen.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/pictures/PictureLoader.h"
#include "services/FormatNumar.h"
#include "services/account/AccountWindows.h"
#include "services/shop/Shop.h"

namespace lobby {

using platform::Value;
namespace theme = app::ui::theme;

namespace {

// One button's place in design units. The name must match the string tested in onTap, or the
// button is drawn but its tap does nothing.
struct Place {
    const char* name;
    double x, y, w, h;
};

// The design of the 1088 x 640 menu: its buttons by name.
constexpr Place kButtons[] = {
    {"b44", 394, 250, 300, 110},     {"b4", 40, 560, 150, 60},        {"bar1_but", 200, 560, 260, 60},
    {"bTurnee", 394, 375, 300, 80},  {"btop", 40, 250, 160, 90},      {"bfriends", 40, 355, 160, 90},
    {"bshop", 888, 250, 160, 90},    {"bar3_but", 628, 560, 420, 60}, {"b1", 968, 10, 80, 50},
    {"bdemo", 888, 355, 160, 90},    {"trophyBut", 888, 460, 160, 80}, {"bonus", 214, 250, 160, 120},
    {"bLike", 40, 460, 160, 80},
};

// The captions the buttons carry (each its button's label field, by the caption's name).
struct Caption {
    const char* name;
    const char* button;
    double size;
};
// The first name is the key setLabel takes, the second must be one of kButtons. An entry with an
// unknown button is skipped silently, and setLabel would then store its text without displaying
// it.
constexpr Caption kCaptions[] = {
    {"txt3", "b44", 30},          {"txtTurnee", "bTurnee", 22}, {"txtTop", "btop", 18},
    {"txtFriends", "bfriends", 18}, {"txtShop", "bshop", 18},   {"trophyTxt", "trophyBut", 16},
    {"bonusGraph", "bonus", 20},
};

// The buttons without a caption carry an icon.
struct IconPlace {
    const char* button;
    app::ui::Icon icon;
    double size;
};
constexpr IconPlace kIcons[] = {
    {"b4", app::ui::Icon::Person, 44},     {"b1", app::ui::Icon::Globe, 38},
    {"bdemo", app::ui::Icon::Question, 62}, {"bLike", app::ui::Icon::Social, 56},
};

struct LabelPlace {
    const char* name;
    double x, y, w, size;
    platform::TextAlign align;
    std::uint32_t color;
};

// The title and the players on the menu itself; the name and the balance on their bars.
constexpr LabelPlace kLabels[] = {
    {"txt", 294, 20, 500, 26, platform::TextAlign::Center, theme::kText},
    {"jucatori", 80, 24, 300, 16, platform::TextAlign::Left, theme::kText},
    {"bar1", 210, 575, 240, 20, platform::TextAlign::Left, theme::kButtonText},
    {"bar2", 640, 575, 400, 20, platform::TextAlign::Left, theme::kButtonText},
};

}  // namespace

// Construction is split in two because build() calls shared_from_this(), which works only once a
// shared_ptr owns the window and so cannot run from the constructor.
std::shared_ptr<FirstWindow> FirstWindow::create(app::WindowKit& kit, MainMenuScreens screens,
                                                 platform::PictureLoader* pictures) {
    return built(new FirstWindow(kit, screens, pictures));
}

FirstWindow::FirstWindow(app::WindowKit& kit, MainMenuScreens screens, platform::PictureLoader* pictures)
    : app::Window(kit), s_(kit.state()), screens_(screens), pictures_(pictures) {}

// The banner callback captures this as a raw pointer, so a load still pending must be cancelled
// before the window goes.
FirstWindow::~FirstWindow() {
    if (pictures_ && bannerTicket_) pictures_->cancel(bannerTicket_);
}

void FirstWindow::build() {
    setName("firstwin");
    const auto& config = kit().config();
    faceLink_ = faceLink(config.socialAppScheme, config.socialPageId, kit().android());
    // Whole minutes since the epoch, the fraction cut off: 125000 ms gives 2. It is read once per
    // window, and bonusf compares it with the balance's bonusTime, which has to be in the same
    // unit.
    bonusTime_ = static_cast<double>(static_cast<long long>(kit().clock().epochMs() / 60000.0));
    addDecorations();
    addButtons();
    addLabels();
    noticeWin_ = app::makeMenuNotice(kit());
    noticeWin_->setName("noticeWin");
    noticeWin_->setVisible(false);
    // Added after the other children so that the notice lies above them. Anything added later has
    // to raise it again, as addNewMessagesSign does.
    addChild(noticeWin_);
    // The window owns this listener, so a strong pointer in it would form a cycle and the window
    // would never be freed.
    std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
    frameListener_ = addEventListener(platform::events::kEnterFrame, [self](platform::Event&) {
        if (auto w = self.lock()) w->onFrameActions();
    });
}

// The background, the edge bars, the logo and the banner area (taps only while it shows one).
void FirstWindow::addDecorations() {
    auto add = [this](auto node, const char* name, double x, double y) {
        node->setName(name);
        node->setPosition(x, y);
        addChild(node);
        // The design position is kept apart from the node's own, because reArrangeItems computes
        // each new y from it.
        home_[name] = {x, y};
        return node;
    };
    add(app::ui::makeArea(app::kDesignWidth, app::kDesignHeight, theme::kFelt), "back", 0, 0);
    add(app::ui::makeArea(app::kDesignWidth, 70, theme::kFeltBar), "graph_up", 0, 0);
    add(app::ui::makeArea(app::kDesignWidth, 90, theme::kFeltBar), "graph_down", 0, 550);
    logo_ = makeMenuLogo();
    add(logo_, "logo", 394, 90);
    auto ads = add(app::ui::makePanel(300, 80), "ads", 394, 470);
    ads->setVisible(false);
    ads->addEventListener(platform::events::kClick, [this](platform::Event&) { onTap("ads"); });
}

void FirstWindow::addButtons() {
    std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
    for (const auto& p : kButtons) {
        std::string name = p.name;
        // The button is a child of the window, so its callback holds the window weakly for the
        // same reason as the frame listener.
        auto b = app::ui::Button::create("", p.w, p.h, [self, name] {
            if (auto w = self.lock()) w->onTap(name);
        });
        b->setName(name);
        b->setPosition(p.x, p.y);
        addChild(b);
        home_[name] = {p.x, p.y};
    }
    // Captions and icons find their button among the children by name, so both loops must follow
    // the one that adds the buttons.
    for (const Caption& c : kCaptions)
        if (auto b = std::dynamic_pointer_cast<app::ui::Button>(element(c.button))) addCaption(c.name, b, c.size);
    for (const IconPlace& i : kIcons)
        if (auto b = std::dynamic_pointer_cast<app::ui::Button>(element(i.button))) b->setIcon(i.icon, i.size);
}

// Turns a button's own label field into a named caption. The default format is read, changed in
// size only and written back, which keeps the button's font and colour. The field's height follows
// the size: 30 gives 45.
void FirstWindow::addCaption(const std::string& name, const std::shared_ptr<app::ui::Button>& button, double size) {
    platform::TextFormat format = button->labelField()->defaultTextFormat();
    format.size = size;
    button->labelField()->setDefaultTextFormat(format);
    button->labelField()->setHeight(size * 1.5);
    button->labelField()->setName(name);
    captions_[name] = button;
    labels_[name] = "";
}

// Registers each free-standing text in home_, labelFields_ and labels_ under one name. Leaving out
// the first would exclude it from reArrangeItems, leaving out the second would stop setLabel from
// reaching the field.
void FirstWindow::addLabels() {
    for (const auto& l : kLabels) {
        auto field = app::ui::makeLabel("", l.w, {.size = l.size, .color = l.color, .bold = true, .align = l.align});
        field->setName(l.name);
        field->setPosition(l.x, l.y);
        addChild(field);
        home_[l.name] = {l.x, l.y};
        labelFields_[l.name] = field;
        labels_[l.name] = "";
    }
}

// Returns the text last given to setLabel, not what the field reports. The static empty string
// lets an unknown name return a reference that stays valid.
const std::string& FirstWindow::label(const std::string& element) const {
    static const std::string none;
    auto it = labels_.find(element);
    return it == labels_.end() ? none : it->second;
}

// Captions are looked up before free-standing fields. A name found in neither map is still stored,
// so label() returns it although nothing on screen changes.
void FirstWindow::setLabel(const std::string& element, std::string text) {
    if (element == "bonusGraph") bonusLabelShows_.reset();
    if (auto c = captions_.find(element); c != captions_.end()) c->second->setLabel(text);
    else if (auto it = labelFields_.find(element); it != labelFields_.end()) it->second->setText(text);
    // The move comes last because the calls above still read text.
    labels_[element] = std::move(text);
}

void FirstWindow::showNotice(app::MenuNoticeUse use) {
    app::showMenuNotice(*noticeWin_, use);
    // Raises the notice to the top index, over any child added since build().
    setChildIndex(noticeWin_, numChildren() - 1);
}

// Shifts the top elements up and the bottom ones down by the vertical margin. Each y is derived
// from home_, so repeated calls do not add up: with offSetY 30, "txt" goes from 20 to -10 and
// "bar1" from 575 to 605, however often this runs.
void FirstWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    auto move = [&](const char* name, double dy) {
        auto n = element(name);
        auto it = home_.find(name);
        if (n && it != home_.end()) n->setY(it->second.y + dy);
    };
    for (const char* up : {"txt", "graph_up", "jucatori", "b1"}) move(up, -fit.offSetY);
    for (const char* down : {"graph_down", "bar1", "bar2", "bar1_but", "bar3_but"}) move(down, fit.offSetY);
    // The menu is laid out once fitting has ended (the start-up reply ends it first).
    const app::ScreenOffsets ended{true, fit.offSetX, fit.offSetY};
    noticeWin_->reArrangeItems(ended);
    if (auto back = element("back")) {
        app::stretchBackground(*back, ended, home_["back"].x, home_["back"].y, app::kDesignWidth, app::kDesignHeight);
        const auto& sw = s_.switches;
        back->setVisible(sw.firstWinBackVisible != 0);
        // Any earlier tint is dropped first, so a switch that has gone to zero leaves the
        // background untinted.
        back->clearTint();
        // The switch is a percentage: 40 tints with strength 0.4, and values above 100 count as
        // 100.
        if (sw.firstWinBackVisible != 0 && sw.firstWinBackTint > 0)
            back->setTint(0x000000, std::min(sw.firstWinBackTint, 100.0) / 100.0);
    }
}

void FirstWindow::tap(const std::string& name) { onTap(name); }

// Chooses the action by element name; a name without a branch does nothing. Both the buttons and
// tap() arrive here, so a scripted tap takes the same path as a real one.
void FirstWindow::onTap(const std::string& name) {
    std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
    // This refers to a member of the window, so the deferred lambdas may use sc only after lock()
    // has shown that the window still exists.
    auto& sc = screens_;
    if (name == "b44") {
        // Acts on the next frame, so the tap is drawn before the menu goes.
        kit().later([self, &sc] {
            auto w = self.lock();
            if (!w) return;
            w->kit().showLoading();
            sc.rooms.roomsInit();
            // Removal comes last. The strong pointer w keeps the window alive until the lambda
            // ends, even if its parent held the last other reference.
            w->removeFromParent();
        });
    } else if (name == "b4" || name == "bar1_but") {
        kit().later([self, &sc] {
            auto w = self.lock();
            if (!w) return;
            sc.profile.loadProfilPage();
            w->removeFromParent();
        });
    } else if (name == "bTurnee") {
        sc.tournaments.getTournaments();
        kit().showLoading();
        kit().showExitButton();
        removeFromParent();
    } else if (name == "btop") {
        sc.people.gogoTop();
    } else if (name == "bfriends") {
        // While the new-messages sign is up, the friends button opens the messages instead of the
        // friends list.
        if (newMessagesSignShown()) sc.people.getMessages();
        else sc.people.ffriends();
    } else if (name == "bshop" || name == "bar3_but") {
        sc.shop.shopf();
    } else if (name == "b1") {
        sc.account.addLangWin();
    } else if (name == "bdemo") {
        sc.tutorial.addDemo();
    } else if (name == "trophyBut") {
        sc.trophies.addTrophyRoom();
    } else if (name == "bonus") {
        bonusf();
    } else if (name == "bLike") {
        kit().openLink(faceLink_);
    } else if (name == "ads") {
        // The link is empty until showAds has run and again after hideAds, so a tap by name on a
        // hidden banner opens nothing.
        if (!adsurl_.empty()) kit().openLink(adsurl_);
    }
}

// Has three outcomes: a spin that is not available puts the waiting time on the button, an
// available one opens the wheel if 60 minutes have passed since the last bonus, and otherwise the
// notice offers the bonus.
void FirstWindow::bonusf() {
    const auto& clock = kit().clock();
    // With -60 stored, the difference tested below is at least 60 for any bonusTime_ from 0 up, so
    // a debug account passes the hourly test.
    if (kit().config().isDebugAccount(s_.identity.username)) s_.balances.bonusTime = -60;
    if (!wheel::spinAvailable(s_.switches.allowStopOn)) {
        setLabel("bonusGraph", bonusMinutes(localMinuteSecond(clock.epochMs()).minute));
        return;
    }
    // Both sides are minutes: with bonusTime_ 1000, a last bonus at 940 opens the wheel, while one
    // at 941 gives 59 and leads to the notice.
    if (bonusTime_ - s_.balances.bonusTime >= 60) {
        screens_.wheel.addRoata();
        return;
    }
    showNotice(app::MenuNoticeUse::BonusOffer);
}

// A sign already present is taken off first, so repeated replies never stack several of them.
void FirstWindow::addNewMessagesSign() {
    if (newMessagesSignMovie_) newMessagesSignMovie_->removeFromParent();
    auto sign = std::make_shared<platform::Sprite>();
    sign->setName("newMessagesSign");
    sign->graphics().beginFill(theme::kAlert);
    sign->graphics().drawCircle(0, 0, 14);
    sign->graphics().endFill();
    sign->setPosition(190, 360);
    // The dot overlaps the friends button, whose top right corner is at (200, 355). Without this
    // it could take the taps meant for the button.
    sign->setMouseEnabled(false);
    addChild(sign);
    newMessagesSignMovie_ = sign;
    setChildIndex(noticeWin_, numChildren() - 1);
}

// Shows the banner area at once and fills it when the picture arrives. An empty image name returns
// early and leaves an earlier banner as it was.
void FirstWindow::showAds(const std::string& image, const std::string& link) {
    if (image.empty()) return;
    auto area = std::dynamic_pointer_cast<platform::Sprite>(element("ads"));
    if (!area) return;
    area->removeChildren();
    area->setAlpha(1);
    area->setVisible(true);
    const auto& config = kit().config();
    bannerUrl_ = bannerPictureUrl(config.siteHost, image, static_cast<int>(kit().clock().nowMs() % 10000));
    adsurl_ = decodeBannerLink(link, bannerCodesFromSetting(config.bannerLinkCodes));
    // Without a loader the area stays empty, but both addresses are already recorded and a tap
    // still opens the link.
    if (!pictures_) return;
    // Drops the load of the previous banner, whose picture could otherwise arrive late and be laid
    // over the new one.
    if (bannerTicket_) pictures_->cancel(bannerTicket_);
    std::weak_ptr<platform::Sprite> weakArea = area;
    bannerTicket_ = pictures_->load(bannerUrl_, [weakArea, this](const platform::PictureResult& r) {
        // Cleared before any early return, so that a finished load is not cancelled later by the
        // destructor or the next showAds.
        bannerTicket_ = 0;
        auto a = weakArea.lock();
        if (!a || !r.ok()) return;  // a banner that fails to load leaves the area empty
        auto bitmap = std::make_shared<platform::Bitmap>(r.image);
        // The picture is stretched to the size of the "ads" panel whatever its own proportions
        // are.
        bitmap->setWidth(300);
        bitmap->setHeight(80);
        a->addChild(bitmap);
    });
}

void FirstWindow::hideAds() {
    if (auto area = std::dynamic_pointer_cast<platform::Sprite>(element("ads"))) {
        area->removeChildren();
        area->setVisible(false);
    }
    adsurl_.clear();
}

// The window must be on the stage by its first frame event. Once detached it does not step again,
// because only build() adds the listener.
void FirstWindow::onFrameActions() {
    if (!onStage()) {
        removeEventListener(frameListener_);
        frameListener_ = 0;
        return;
    }
    stepCounter();
    stepBonusLabel();
}

// Moves the displayed balance one step toward the real one and does nothing once they are equal,
// so an idle menu formats no number.
void FirstWindow::stepCounter() {
    auto& b = s_.balances;
    if (b.creditsBefore == b.credits) return;
    double before = b.creditsBefore;
    // The qualifier is needed: the method of the same name hides the free function that computes
    // the step.
    b.creditsBefore = lobby::stepCounter(b.creditsBefore, b.credits);
    difJack_ = std::abs(b.creditsBefore - before);
    // The key is written only on the frame where the counter lands, which saves a write on every
    // step of a long count.
    if (b.creditsBefore == b.credits) kit().writeKey("creditsBefore", b.creditsBefore);
    setLabel("bar2", lang(234) + ": " + services::formatNumar(platform::numberToText(b.creditsBefore)));
}

// The label changes with the clock's second and the bonus's availability only: on any other
// frame nothing is formatted. A label another part wrote is written again on the next frame.
void FirstWindow::stepBonusLabel() {
    const bool available = wheel::spinAvailable(s_.switches.allowStopOn);
    const double epochMs = kit().clock().epochMs();
    const auto second = static_cast<long long>(std::floor(epochMs / 1000.0));
    if (bonusLabelShows_ && bonusLabelShows_->second == second && bonusLabelShows_->available == available) return;
    if (available) {
        setLabel("bonusGraph", "BONUS");
    } else {
        auto t = localMinuteSecond(epochMs);
        setLabel("bonusGraph", bonusCountdown(t.minute, t.second));
    }
    // Must follow the setLabel calls, since setLabel clears this key for "bonusGraph". Set before
    // them it would be lost, and the label would be formatted on every frame.
    bonusLabelShows_ = BonusLabelKey{second, available};
}

bool FirstWindow::invoke(std::string_view name, const Value& args) {
    if (name == "bonusf") bonusf();
    else if (name == "addNewMessagesSign") addNewMessagesSign();
    else if (name == "showAds") showAds(args[0].toText(), args[1].toText());
    else return app::Window::invoke(name, args);
    return true;
}

}  // namespace lobby
