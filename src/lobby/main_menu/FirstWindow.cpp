#include "lobby/main_menu/FirstWindow.h"

#include <algorithm>

#include "lobby/main_menu/MainMenuRules.h"
#include "services/FormatNumar.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/display/TextField.h"
#include "platform/pictures/PictureLoader.h"

namespace lobby {

using platform::Value;

namespace {

constexpr const char* kLog = "menu";

struct Element {
    const char* name;
    double x, y, w, h;
    std::uint32_t rgb;
};

// The design of the 1088 x 640 menu: buttons, labels and decorations by name.
constexpr Element kButtons[] = {
    {"b44", 394, 250, 300, 110, 0x1e8f3a},      {"b4", 40, 560, 150, 60, 0x2d4f8a},
    {"bar1_but", 200, 560, 260, 60, 0x203a66},  {"bTurnee", 394, 375, 300, 80, 0x8a5a1e},
    {"btop", 40, 250, 160, 90, 0x3a3a8a},       {"bfriends", 40, 355, 160, 90, 0x3a6a8a},
    {"bshop", 888, 250, 160, 90, 0x8a2d5a},     {"bar3_but", 628, 560, 420, 60, 0x203a66},
    {"b1", 968, 10, 80, 50, 0x444444},          {"bdemo", 888, 355, 160, 90, 0x2d6a4a},
    {"trophyBut", 888, 460, 160, 80, 0x6a5a2d}, {"bonus", 214, 250, 160, 120, 0xc08a1e},
    {"bLike", 40, 460, 160, 80, 0x3b5998},      {"ads", 394, 470, 300, 80, 0x101010},
};

struct LabelPlace {
    const char* name;
    const char* parent;  // "" for the menu itself
    double x, y, w, size;
    platform::TextAlign align;
};

// Captions sit on their buttons; the name, balance, players and title on the menu.
constexpr LabelPlace kLabels[] = {
    {"txt", "", 294, 20, 500, 26, platform::TextAlign::Center},
    {"jucatori", "", 80, 24, 300, 16, platform::TextAlign::Left},
    {"bar1", "", 210, 575, 240, 20, platform::TextAlign::Left},
    {"bar2", "", 640, 575, 400, 20, platform::TextAlign::Left},
    {"txt3", "b44", 0, 38, 300, 30, platform::TextAlign::Center},
    {"txtTurnee", "bTurnee", 0, 26, 300, 22, platform::TextAlign::Center},
    {"txtTop", "btop", 0, 34, 160, 18, platform::TextAlign::Center},
    {"txtFriends", "bfriends", 0, 34, 160, 18, platform::TextAlign::Center},
    {"txtShop", "bshop", 0, 34, 160, 18, platform::TextAlign::Center},
    {"trophyTxt", "trophyBut", 0, 28, 160, 16, platform::TextAlign::Center},
    {"bonusGraph", "bonus", 0, 46, 160, 20, platform::TextAlign::Center},
};

}  // namespace

MainMenuSettings MainMenuSettings::fromSettings(const platform::Settings& settings, bool android) {
    MainMenuSettings s;
    s.bannerCodes = bannerCodesFromSetting(settings.get("bannerLinkCodes"));
    s.socialAppScheme = settings.get("socialAppScheme");
    s.socialPageId = settings.get("socialPageId");
    s.siteHost = settings.get("siteHost");
    s.debugAccounts = settings.getList("debugAccounts");
    s.android = android;
    return s;
}

std::shared_ptr<FirstWindow> FirstWindow::create(app::SceneState& state, const platform::Clock& clock,
                                                 MainMenuSettings settings, MainMenuActions actions,
                                                 std::shared_ptr<platform::StoredObject> shO,
                                                 platform::PictureLoader* pictures) {
    std::shared_ptr<FirstWindow> w(
        new FirstWindow(state, clock, std::move(settings), std::move(actions), std::move(shO), pictures));
    w->build();
    return w;
}

FirstWindow::FirstWindow(app::SceneState& state, const platform::Clock& clock, MainMenuSettings settings,
                         MainMenuActions actions, std::shared_ptr<platform::StoredObject> shO,
                         platform::PictureLoader* pictures)
    : s_(state),
      clock_(clock),
      settings_(std::move(settings)),
      actions_(std::move(actions)),
      shO_(std::move(shO)),
      pictures_(pictures) {}

FirstWindow::~FirstWindow() {
    if (pictures_ && bannerTicket_) pictures_->cancel(bannerTicket_);
}

void FirstWindow::build() {
    setName("firstwin");
    faceLink_ = faceLink(settings_.socialAppScheme, settings_.socialPageId, settings_.android);
    bonusTime_ = static_cast<double>(static_cast<long long>(clock_.epochMs() / 60000.0));

    auto add = [this](const char* name, double x, double y, double w, double h, std::uint32_t rgb, double alpha) {
        auto node = std::make_shared<platform::Sprite>();
        node->setName(name);
        node->setPosition(x, y);
        node->graphics().beginFill(rgb, alpha);
        node->graphics().drawRoundRect(0, 0, w, h, 16);
        node->graphics().endFill();
        addChild(node);
        home_[name] = {x, y};
        return node;
    };
    add("back", 0, 0, 1088, 640, 0x0b2a18, 1);
    add("graph_up", 0, 0, 1088, 70, 0x06170d, 1);
    add("graph_down", 0, 550, 1088, 90, 0x06170d, 1);
    add("logo", 394, 90, 300, 130, 0x0f3a22, 1);
    for (const auto& e : kButtons) {
        auto b = add(e.name, e.x, e.y, e.w, e.h, e.rgb, 1);
        std::string name = e.name;
        std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
        b->addEventListener(platform::events::kClick, [self, name](platform::Event&) {
            if (auto w = self.lock()) w->onTap(name);
        });
    }
    // The banner area takes taps only while a banner is shown.
    element("ads")->setVisible(false);
    if (actions_.makeNotice && (noticeWin_ = actions_.makeNotice())) {
        noticeWin_->setName("noticeWin");
        noticeWin_->setVisible(false);
        addChild(noticeWin_);
    } else {
        auto noticeWin = add("noticeWin", 294, 160, 500, 300, 0x1a1a1a, 0.95);
        noticeWin->setVisible(false);
        buildNotice(*noticeWin);
    }
    for (const auto& l : kLabels) {
        auto field = std::make_shared<platform::TextField>();
        field->setName(l.name);
        platform::TextFormat format;
        format.font = "Verdana";
        format.size = l.size;
        format.color = 0xffffff;
        format.bold = true;
        format.align = l.align;
        field->setDefaultTextFormat(format);
        field->setPosition(l.x, l.y);
        field->setWidth(l.w);
        field->setHeight(l.size * 1.6);
        field->setMouseEnabled(false);
        auto parent = *l.parent ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(element(l.parent))
                                : std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this());
        if (parent) parent->addChild(field);
        if (!*l.parent) home_[l.name] = {l.x, l.y};
        labelFields_[l.name] = field;
        labels_[l.name] = "";
    }

    std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
    frameListener_ = addEventListener(platform::events::kEnterFrame, [self](platform::Event&) {
        if (auto w = self.lock()) w->onFrameActions();
    });
}

const std::string& FirstWindow::label(const std::string& element) const {
    static const std::string none;
    auto it = labels_.find(element);
    return it == labels_.end() ? none : it->second;
}

void FirstWindow::setLabel(const std::string& element, std::string text) {
    auto it = labelFields_.find(element);
    if (it != labelFields_.end() && it->second) it->second->setText(text);
    labels_[element] = std::move(text);
}

namespace {

std::shared_ptr<platform::TextField> noticeText(double x, double y, double w, double h, double size) {
    auto field = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.font = "Verdana";
    format.size = size;
    format.color = 0xffffff;
    format.align = platform::TextAlign::Center;
    field->setDefaultTextFormat(format);
    field->setPosition(x, y);
    field->setWidth(w);
    field->setHeight(h);
    field->setWordWrap(true);
    field->setMouseEnabled(false);
    return field;
}

}  // namespace

void FirstWindow::buildNotice(platform::Sprite& panel) {
    auto txt = noticeText(20, 20, 460, 170, 18);
    txt->setName("txt");
    panel.addChild(txt);
    std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
    for (int i = 1; i <= 2; ++i) {
        auto b = std::make_shared<platform::Sprite>();
        b->setName("b" + std::to_string(i));
        b->setPosition(i == 1 ? 40 : 270, 210);
        b->graphics().beginFill(i == 1 ? 0x1e8f3a : 0x555555);
        b->graphics().drawRoundRect(0, 0, 190, 60, 14);
        b->graphics().endFill();
        auto label = noticeText(0, 16, 190, 30, 18);
        label->setName("txt");
        b->addChild(label);
        b->addEventListener(platform::events::kClick, [self, i](platform::Event&) {
            if (auto w = self.lock()) w->noticeButton(i);
        });
        panel.addChild(b);
    }
}

void FirstWindow::noticeButton(int button) {
    if (!notice_.visible) return;
    const std::string use = notice_.use;
    hideNotice();
    if (use == "bonus") {
        // The offer's confirm starts a rewarded advert, whose completion opens the wheel.
        if (button == 1) run(actions_.startReward);
        return;
    }
    if (actions_.noticeButton) actions_.noticeButton(use, button);
}

bool FirstWindow::noticeShown() const { return noticeWin_ ? noticeWin_->visible() : notice_.visible; }

void FirstWindow::hideNotice() {
    notice_.visible = false;
    if (auto n = element("noticeWin")) n->setVisible(false);
}

void FirstWindow::showNotice(std::string use, std::string text, std::string label1, std::string label2) {
    notice_ = MenuNotice{true, std::move(use), std::move(text), std::move(label1), std::move(label2)};
    if (noticeWin_) {
        // The scene's notice sets its own texts and actions for the use.
        app::MenuNoticeUse u = notice_.use == "bonus"    ? app::MenuNoticeUse::BonusOffer
                               : notice_.use == "return" ? app::MenuNoticeUse::ReturnToTable
                                                         : app::MenuNoticeUse::RatePrompt;
        app::showMenuNotice(*noticeWin_, u);
        setChildIndex(noticeWin_, numChildren() - 1);
        return;
    }
    auto n = std::dynamic_pointer_cast<platform::Sprite>(element("noticeWin"));
    if (!n) return;
    if (auto t = n->child<platform::TextField>("txt")) t->setText(notice_.text);
    const std::string* labels[] = {&notice_.label1, &notice_.label2};
    for (int i = 0; i < 2; ++i)
        if (auto b = n->child<platform::Sprite>("b" + std::to_string(i + 1)))
            if (auto t = b->child<platform::TextField>("txt")) t->setText(*labels[i]);
    n->setVisible(true);
    setChildIndex(n, numChildren() - 1);
}

void FirstWindow::reArrangeItems(double offSetX, double offSetY) {
    auto move = [&](const char* name, double dy) {
        auto n = element(name);
        auto it = home_.find(name);
        if (n && it != home_.end()) n->setY(it->second.y + dy);
    };
    for (const char* up : {"txt", "graph_up", "jucatori", "b1", "back"}) move(up, -offSetY);
    for (const char* down : {"graph_down", "bar1", "bar2", "bar1_but", "bar3_but"}) move(down, offSetY);
    // The menu is laid out once fitting has ended (the start-up reply ends it first).
    if (noticeWin_) noticeWin_->reArrangeItems(app::ScreenOffsets{true, offSetX, offSetY});
    if (auto back = element("back")) {
        back->setX(home_["back"].x - offSetX);
        back->setWidth(1088 + 2 * offSetX);
        back->setHeight(640 + 2 * offSetY);
        back->setVisible(s_.switches.firstWinBackVisible != 0);
        back->clearTint();
        if (s_.switches.firstWinBackVisible != 0 && s_.switches.firstWinBackTint > 0)
            back->setTint(0x000000, std::min(s_.switches.firstWinBackTint, 100.0) / 100.0);
    }
}

void FirstWindow::later(std::function<void()> call) {
    if (actions_.nextFrame)
        actions_.nextFrame(std::move(call));
    else
        call();
}

void FirstWindow::tap(const std::string& name) { onTap(name); }

void FirstWindow::onTap(const std::string& name) {
    std::weak_ptr<FirstWindow> self = std::static_pointer_cast<FirstWindow>(shared_from_this());
    if (name == "b44") {
        // Acts on the next frame, so the tap is drawn before the menu goes.
        later([self, this] {
            if (!self.lock()) return;
            run(actions_.showLoading);
            run(actions_.roomsInit);
            removeFromParent();
        });
    } else if (name == "b4" || name == "bar1_but") {
        later([self, this] {
            if (!self.lock()) return;
            run(actions_.loadProfilPage);
            removeFromParent();
        });
    } else if (name == "bTurnee") {
        run(actions_.tournamentsList);
        run(actions_.showLoading);
        run(actions_.showExitButton);
        removeFromParent();
    } else if (name == "btop") {
        run(actions_.gogoTop);
    } else if (name == "bfriends") {
        run(newMessagesSignShown() ? actions_.getMessages : actions_.ffriends);
    } else if (name == "bshop" || name == "bar3_but") {
        run(actions_.shopf);
    } else if (name == "b1") {
        run(actions_.addLangWin);
    } else if (name == "bdemo") {
        run(actions_.addDemo);
    } else if (name == "trophyBut") {
        run(actions_.addTrophyRoom);
    } else if (name == "bonus") {
        bonusf();
    } else if (name == "bLike") {
        if (actions_.openLink) actions_.openLink(faceLink_);
    } else if (name == "ads") {
        if (!adsurl_.empty() && actions_.openLink && !actions_.openLink(adsurl_))
            platform::log::warning(kLog, "the banner link was refused");
    }
}

void FirstWindow::bonusf() {
    const auto& list = settings_.debugAccounts;
    if (std::find(list.begin(), list.end(), s_.identity.username) != list.end()) s_.balances.bonusTime = -60;
    if (s_.switches.allowStopOn <= 0) {
        setLabel("bonusGraph", bonusMinutes(localMinuteSecond(clock_.epochMs()).minute));
        return;
    }
    if (bonusTime_ - s_.balances.bonusTime >= 60) {
        run(actions_.addRoata);
        return;
    }
    showNotice("bonus", s_.lists.lang(253), "OK", s_.lists.lang(19));
}

void FirstWindow::addNewMessagesSign() {
    if (newMessagesSignMovie_) newMessagesSignMovie_->removeFromParent();
    auto sign = std::make_shared<platform::Sprite>();
    sign->setName("newMessagesSign");
    sign->graphics().beginFill(0xe02020);
    sign->graphics().drawCircle(0, 0, 14);
    sign->graphics().endFill();
    sign->setPosition(190, 360);
    sign->setMouseEnabled(false);
    addChild(sign);
    newMessagesSignMovie_ = sign;
    if (auto n = element("noticeWin")) setChildIndex(n, numChildren() - 1);
}

void FirstWindow::showAds(const std::string& image, const std::string& link) {
    if (image.empty()) return;
    auto area = std::dynamic_pointer_cast<platform::Sprite>(element("ads"));
    if (!area) return;
    area->removeChildren();
    area->setAlpha(1);
    area->setVisible(true);
    bannerUrl_ = bannerPictureUrl(settings_.siteHost, image, static_cast<int>(clock_.nowMs() % 10000));
    adsurl_ = decodeBannerLink(link, settings_.bannerCodes);
    if (pictures_) {
        if (bannerTicket_) pictures_->cancel(bannerTicket_);
        std::weak_ptr<platform::Sprite> weakArea = area;
        bannerTicket_ = pictures_->load(bannerUrl_, [weakArea, this](const platform::PictureResult& r) {
            bannerTicket_ = 0;
            auto a = weakArea.lock();
            if (!a || !r.ok()) return;  // a banner that fails to load leaves the area empty
            auto bitmap = std::make_shared<platform::Bitmap>(r.image);
            bitmap->setWidth(300);
            bitmap->setHeight(80);
            a->addChild(bitmap);
        });
    }
}

void FirstWindow::hideAds() {
    if (auto area = std::dynamic_pointer_cast<platform::Sprite>(element("ads"))) {
        area->removeChildren();
        area->setVisible(false);
    }
    adsurl_.clear();
}

void FirstWindow::onFrameActions() {
    if (!onStage()) {
        removeEventListener(frameListener_);
        frameListener_ = 0;
        return;
    }
    stepCounter();
    stepBonusLabel();
}

void FirstWindow::stepCounter() {
    auto& b = s_.balances;
    if (b.creditsBefore == b.credits) return;
    double before = b.creditsBefore;
    b.creditsBefore = lobby::stepCounter(b.creditsBefore, b.credits);
    difJack_ = std::abs(b.creditsBefore - before);
    if (b.creditsBefore == b.credits && shO_) {
        shO_->data.set("creditsBefore", b.creditsBefore);
        auto r = shO_->flush();
        if (!r) platform::log::warning(kLog, "store flush failed: " + r.error);
    }
    setLabel("bar2", s_.lists.lang(234) + ": " + services::formatNumar(platform::numberToText(b.creditsBefore)));
}

void FirstWindow::stepBonusLabel() {
    if (s_.switches.allowStopOn <= 0) {
        auto t = localMinuteSecond(clock_.epochMs());
        setLabel("bonusGraph", bonusCountdown(t.minute, t.second));
    } else {
        setLabel("bonusGraph", "BONUS");
    }
}

bool FirstWindow::invoke(std::string_view name, const Value& args) {
    if (name == "bonusf") {
        bonusf();
        return true;
    }
    if (name == "addNewMessagesSign") {
        addNewMessagesSign();
        return true;
    }
    if (name == "showAds") {
        showAds(args[0].toText(), args[1].toText());
        return true;
    }
    platform::reportUnknownMethod("firstWINDOW", name);
    return false;
}

}  // namespace lobby
