#include "services/startup/StartupFlow.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/startup/GameHost.h"

namespace services {

using platform::Value;

namespace {

constexpr const char* kLog = "startup";

bool isOne(const Value& v) { return v.looseEquals(Value(1)); }

// A number of the reply, or nothing when the key is absent or no number.
bool readNumber(const Value& dt, std::string_view key, double& out) {
    if (!dt.has(key)) return false;
    double n = dt[key].toNumber();
    if (std::isnan(n)) return false;
    out = n;
    return true;
}

double numberOrZero(const Value& v) {
    double n = v.toNumber();
    return std::isnan(n) ? 0 : n;
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// A host and path that can stand after "https://" inside a quoted attribute.
bool isSafeLinkTail(std::string_view link) {
    if (link.empty() || link.size() > 2000) return false;
    if (link.front() == '/' || link.front() == '.') return false;  // must start with the host
    for (char c : link) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view("-._~/?=&#%+,;:@!$*()").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

StartupConfig StartupConfig::fromSettings(const platform::Settings& settings) {
    StartupConfig c;
    c.defaultGameHost = settings.get("defaultGameHost");
    c.hostLetterTable = settings.get("hostLetterTable");
    c.debugAccounts = settings.getList("debugAccounts");
    return c;
}

StartupFlow::StartupFlow(StartupFields& fields, StartupPorts ports, StartupConfig config, const platform::Clock& clock,
                         platform::Gateway& gateway, std::shared_ptr<platform::StoredObject> shO,
                         platform::CredentialStore& credentials, RandomBytes random)
    : f_(fields),
      ports_(ports),
      config_(std::move(config)),
      clock_(clock),
      gateway_(gateway),
      shO_(std::move(shO)),
      credentials_(credentials),
      random_(std::move(random)),
      alive_(std::make_shared<bool>(true)) {}

StartupFlow::~StartupFlow() = default;

bool StartupFlow::invoke(std::string_view name, const Value& args) {
    if (name == "mobilInitFrame2") {
        mobilInitFrame2();
        return true;
    }
    if (name == "completeHandler1Frame") {
        completeHandler1Frame(args);
        return true;
    }
    platform::reportUnknownMethod("StartupFlow", name);
    return false;
}

bool StartupFlow::isDebugAccount() const {
    const auto& list = config_.debugAccounts;
    return !f_.identity.username.empty() && std::find(list.begin(), list.end(), f_.identity.username) != list.end();
}

// --- the start action ---------------------------------------------------------------------

void StartupFlow::tryLogin() {
    Entry entry(*this);
    f_.root.playId = "0";
    f_.root.playName = "0";
    f_.root.gotLogin = true;
}

void StartupFlow::startActionF() {
    Entry entry(*this);
    auto& root = f_.root;
    root.STARTED = true;
    ports_.online.pushInit();
    if (!root.gotLogin) {
        tryLogin();  // the repeating timer stays armed: the next firing goes on
        return;
    }
    ports_.scene.stopStartAction();
    if (root.playId == "-1") return;
    if (f_.nav.NEXT_STEP == "mobilinit" && root.startRetrys > 2) {
        InformationMessage m;
        m.text = kNoServersText;
        m.id = kNoServersMessageId;
        m.action1 = 0;
        m.action2 = 3;
        m.closePossible = 0;
        m.label1 = 0;
        m.label2 = "OK";
        m.code = 0;
        ports_.scene.addInformationWin(m);
        ports_.scene.hideLoading();
        ports_.scene.showExitButton();
    } else if (!f_.flags.GOTDATA) {
        ports_.scene.showLoading();
    }
    if (root.startRetrys == 0)
        mobilInit();
    else
        getDATA();
    ++root.startRetrys;
}

void StartupFlow::mobilInit() {
    Entry entry(*this);
    auto& b = f_.balances;
    if (b.creditsBeforeTour != kNoTourCredits) {
        b.credits = b.creditsBeforeTour;
        b.creditsBeforeTour = kNoTourCredits;
        b.creditsBefore = b.credits;
    }
    f_.root.startRetrys = 0;
    f_.nav.NEXT_STEP = "mobilinit";
    ports_.scene.cleanVars();
    ports_.scene.cleanWindows();
    getDATA();
    if (config_.android) ports_.online.reloadInventory();
}

void StartupFlow::getDATA() {
    Entry entry(*this);
    if (f_.nav.pageIsWating == "profil") f_.flags.GOTDATA = false;
    ports_.scene.stopStartAction();
    if (f_.flags.GOTDATA) {
        ports_.scene.hideLoading();
        Value record = f_.lists.lastReplyFromHandler1;
        record.set("fromCache", true);
        completeHandler1Frame(record);
        if (timeForCall()) ports_.scene.addthread("mobilInitFrame2", Value());
        return;
    }
    if (ports_.scene.statusText() == kNoServersText)
        ports_.scene.hideLoading();
    else
        ports_.scene.showLoading();
    ports_.scene.startActionSoon(5000);
    ports_.scene.addthread("mobilInitFrame2", Value());
}

bool StartupFlow::timeForCall() {
    Entry entry(*this);
    double now = std::floor(clock_.epochMs() / 1000.0);
    if (now - f_.switches.lastCallToGateway > 10) {
        f_.switches.lastCallToGateway = now;
        return true;
    }
    return false;
}

// --- the request --------------------------------------------------------------------------

void StartupFlow::storeKey(const std::string& key, Value value) {
    if (shO_) shO_->data.set(key, std::move(value));
}

void StartupFlow::flush() {
    if (!shO_) return;
    auto result = shO_->flush();
    if (!result) platform::log::warning(kLog, "store flush failed: " + result.error);
}

void StartupFlow::mobilInitFrame2() {
    Entry entry(*this);
    auto& id = f_.identity;
    const Value empty;
    const Value& data = shO_ ? shO_->data : empty;
    bool userNou = false;
    if (!data.has("uname2")) {
        auto name = genereazaUname(false, random_);
        auto password = genereazaUname(true, random_);
        if (!name || !password) {
            // No random source, no guest: the start action's timer tries again.
            platform::log::error(kLog, "no random bytes for a guest identity");
            return;
        }
        id.username = *name;
        id.pass2 = *password;
        platform::log::registerSecret(id.pass2);
        auto saved = credentials_.save("pass2", id.pass2);
        if (!saved.ok()) platform::log::warning(kLog, "the password could not be stored: " + saved.error);
        userNou = true;
    } else {
        id.username = data["uname2"].toText();
        auto loaded = credentials_.load("pass2");
        if (loaded.ok()) {
            id.pass2 = loaded.secret;
            platform::log::registerSecret(id.pass2);
        } else if (!loaded.notFound()) {
            platform::log::warning(kLog, "the password could not be read: " + loaded.error);
        }
    }
    if (!data.has("limba2"))
        storeKey("limba2", "en");
    else
        id.limba = data["limba2"].toText();
    auto& b = f_.balances;
    if (!data.has("jocuri"))
        storeKey("jocuri", 1);
    else
        b.jocuriJucate = numberOrZero(data["jocuri"]);
    if (!data.has("jocuriRateNr"))
        storeKey("jocuriRateNr", b.jocuriRateNr);
    else
        b.jocuriRateNr = numberOrZero(data["jocuriRateNr"]);
    flush();

    std::string infoReclama;
    if (f_.flags.needToSendInfoReclama) {
        const Value& log = shO_ ? shO_->data["infoReclama"] : empty;
        infoReclama = log.isNone() ? "" : log.toText();
        ports_.online.initInfoReclama();
        f_.flags.needToSendInfoReclama = false;
    }
    const auto& root = f_.root;
    platform::FormPairs fields{
        {"lastSeenAt", "t03"},
        {"lang", id.limba},
        {"cod", id.username},
        {"operatingSystem", root.operatingSystem},
        {"nolangs", "0"},
        {"parola", id.pass2},
        {"playId", root.playId},
        {"playName", root.playName},
        {"joc", "poker"},
        {"userNou", userNou ? "1" : "0"},
        {"infoReclama", infoReclama},
        {"uniqueid", root.iHaveUniqueId ? root.UniqueId : "nu"},
        {"version", platform::numberToText(root.versionNumber)},
    };
    std::weak_ptr<bool> alive = alive_;
    gateway_.post(
        kStartupPath, fields,
        [this, alive](const platform::FormData& reply) {
            if (alive.lock()) completeHandler1(reply);
        },
        [this, alive](const platform::GatewayError&) {
            if (alive.lock()) onIOError1();
        });
}

void StartupFlow::completeHandler1(const platform::FormData& reply) {
    Entry entry(*this);
    ports_.scene.stopStartAction();
    ports_.scene.setStatus("");
    Value record = Value::object({{"dt", reply.toValue()}, {"fromCache", false}});
    ports_.scene.addthread("completeHandler1Frame", record);
    f_.root.startRetrys = 0;
}

void StartupFlow::onIOError1() {
    Entry entry(*this);
    if (!ports_.scene.loadingShown()) return;  // a failed refresh after a replay stays silent
    if (ports_.menu.shown()) ports_.menu.remove();
    ports_.scene.setStatus(kNoServersText);
    if (f_.nav.NEXT_STEP == "mobilinit") {
        ports_.scene.hideLoading();
        ports_.scene.showExitButton();
        ports_.scene.startActionSoon(3000);
    }
}

void StartupFlow::onIOError() {
    Entry entry(*this);
    f_.switches.errorNumber += 1;
    if (f_.switches.errorNumber > 3) {
        ports_.scene.setStatus(kNoServersText);
        ports_.scene.hideLoading();
        ports_.scene.showExitButton();
    }
}

void StartupFlow::logStatus(const std::string& text) {
    Entry entry(*this);
    // Registered secrets (passwords, the device key, access codes) never pass in the clear.
    std::string clean = platform::log::scrub(text);
    platform::log::debug(kLog, clean);
    if (isDebugAccount() || config_.tracing) ports_.scene.setStatus(ports_.scene.statusText() + " #" + escapeHtml(clean));
}

// --- the reply ----------------------------------------------------------------------------

double StartupFlow::bonusAmount(double day) {
    static const double byDay[] = {500, 750, 1000, 1500, 2000, 3000};
    if (day < 1) return 0;
    if (day >= 7) return 5000;
    return byDay[static_cast<int>(day) - 1];
}

std::string StartupFlow::detailsStatus(const Value& reply) {
    std::string details = escapeHtml(reply.text("errordetails"));
    if (reply.has("link")) {
        std::string link = reply.text("link");
        if (isSafeLinkTail(link)) return "<a href='https://" + link + "'>" + details + "</a>";
        platform::log::warning(kLog, "the details link is no https address; shown as plain text");
    }
    return details;
}

void StartupFlow::keepReply(const Value& record) {
    f_.lists.lastReplyFromHandler1 = record;
    Value stored = record;
    Value dt = stored["dt"];
    dt.erase("parola");
    dt.erase("authKey");  // the device key lives in memory only
    stored.set("dt", dt);
    storeKey("lastReplyFromHandler2", stored);
    flush();
}

void StartupFlow::completeHandler1Frame(const Value& recordIn) {
    Entry entry(*this);
    auto& b = f_.balances;
    auto& s = f_.switches;
    auto& id = f_.identity;
    auto& scene = ports_.scene;
    // 1-2
    const bool rateNotDue = !(b.jocuriJucate >= b.jocuriRateNr && b.creditsazi > 5000);
    const bool fresh = recordIn["fromCache"].isBool() && !recordIn["fromCache"].boolOr(true);
    // 3
    Value record = recordIn;
    record.set("fromCache", true);
    if (!record["dt"].isObject()) record.set("dt", Value::object());
    keepReply(record);
    const Value dt = record["dt"];
    // 4-7
    f_.flags.GOTDATA = dt.text("errortxt") == "ok";
    const bool refresh = f_.nav.NEXT_STEP != "mobilinit" || scene.gameViewShown();
    scene.stopResize();
    f_.nav.NEXT_STEP = "";
    // 8
    if (!refresh) {
        scene.cleanWindows();
        f_.lists.useriMesaje = Value::array();
        scene.closeLobbyAndTable();
        if (ports_.menu.shown()) ports_.menu.remove();
    }
    // 9
    id.blocked_users = dt.has("blocked_users") && !dt["blocked_users"].isNone() ? dt.text("blocked_users") : "";
    // 10-12
    const std::string errortxt = dt.text("errortxt");
    if (errortxt != "ok") {
        if (errortxt == "version")
            scene.setStatus(kVersionText);
        else if (errortxt == "details")
            scene.setStatus(detailsStatus(dt));
        else
            scene.setStatus(kServerErrorText);
        scene.hideLoading();
        if (refresh && (errortxt == "version" || errortxt == "details") && ports_.menu.shown()) ports_.menu.hide();
        scene.showExitButton();
        return;
    }
    // 13: the texts; a length beyond the table is cut to it
    double length = numberOrZero(dt["langLength"]);
    int count = static_cast<int>(std::clamp(length, 0.0, static_cast<double>(kLangSlots)));
    if (length > 0 && length < 1) count = 0;
    auto& langs = f_.lists.langs;
    if (langs.size() != static_cast<std::size_t>(kLangSlots)) langs.resize(kLangSlots);
    bool missing195 = false;
    for (int i = 0; i < count; ++i) {
        std::string key = "langInfo" + std::to_string(i);
        if (dt.has(key))
            langs[i] = dt.text(key);
        else if (i == 195)
            missing195 = true;
    }
    // 14
    if (missing195) {
        scene.setStatus(kError444Text);
        // A reply that cannot build a menu is not kept as good: the next launch asks again.
        f_.flags.GOTDATA = false;
        if (shO_ && shO_->data.erase("lastReplyFromHandler2")) flush();
        return;
    }
    // 15-16
    f_.flags.sunetClick = !(dt.has("sunetClick") && dt["sunetClick"].looseEquals(Value(0)));
    id.username = dt.text("username");
    if (dt.has("parola") && !dt.text("parola").empty()) {
        id.pass2 = dt.text("parola");
        platform::log::registerSecret(id.pass2);
        auto saved = credentials_.save("pass2", id.pass2);
        if (!saved.ok()) platform::log::warning(kLog, "the password could not be stored: " + saved.error);
        storeKey("uname2", id.username);
        flush();
    }
    // 17-18
    readNumber(dt, "arataRestoreBut", s.arataRestoreBut);
    s.rtmpHost = config_.defaultGameHost;
    if (isOne(dt["ndd2"])) {
        if (auto host = gameHostFromReply(dt.text("ndd"), config_.hostLetterTable))
            s.rtmpHost = *host;
        else
            platform::log::warning(kLog, "the reply's game host is no host name or address; using the default");
    }
    // 19-20
    f_.flags.arataLead = config_.android ? isOne(dt["arataAL2"]) : isOne(dt["arataIL2"]);
    f_.flags.networkChangeDisconnect = isOne(dt["netChange"]);
    if (dt.has("authKey") && !dt.text("authKey").empty()) {
        f_.root.iHaveUniqueId = true;
        f_.root.UniqueId = dt.text("authKey");
        platform::log::registerSecret(f_.root.UniqueId);
    }
    f_.flags.isSilent = isOne(dt["silent"]);
    if (dt.has("rezturn")) s.rezultateTurnee = dt.text("rezturn");
    // 21
    double rate = 0;
    if (b.jocuriRateNr < 100 && readNumber(dt, "jocuriRateNr", rate)) {
        b.jocuriRateNr = rate;
        storeKey("jocuriRateNr", rate);
        flush();
    }
    // 22
    readNumber(dt, "firstWinBackTint", s.firstWinBackTint);
    readNumber(dt, "firstWinBackVisible", s.firstWinBackVisible);
    readNumber(dt, "messagesRefresh", s.messagesRefresh);
    if (dt.has("areEmail") && !dt["areEmail"].looseEquals(Value(-1))) id.adresaEmail = dt.text("areEmail");
    readNumber(dt, "preloadAds", s.preloadAds);
    readNumber(dt, "itemBombPrice", b.itemBombPrice);
    for (int n = 0; n < 7; ++n) {
        double t = numberOrZero(dt["t" + std::to_string(n + 1)]);
        b.trofeu[n] = t > 0 ? t : 0;
    }
    double stamp = numberOrZero(dt["stamp"]);
    id.stamp = stamp > 0 ? stamp : 0;
    // 23
    auto textOrEmpty = [&](const char* key) { return dt.has(key) ? Value(dt.text(key)) : Value(""); };
    storeKey("unamechange", textOrEmpty("uchange"));
    storeKey("fromFacebook", textOrEmpty("fromFacebook"));
    storeKey("faceBookId", textOrEmpty("facebookId"));
    flush();
    // 24
    b.bonus = numberOrZero(dt["bonus"]);
    id.thumb = dt.text("thumb");
    if (!dt.has("thumb")) id.thumb.clear();
    // 25
    takeBalances(dt, refresh, fresh, rateNotDue);
    // 26
    bool page = true;
    if (f_.nav.pageIsWating == "profil") {
        f_.nav.pageIsWating = "";
        ports_.windows.loadProfilPage();
        page = false;
    } else if (!refresh) {
        buildMainMenu(dt);
    } else {
        if (ports_.windows.profileShown()) ports_.windows.refreshProfilePage(f_);
        if (ports_.menu.shown()) ports_.menu.refresh(f_, dt);
    }
    if (page) {
        double gap = 0;
        if (readNumber(dt, "timpIntreReclame", gap) && gap > 0) s.timpIntreReclame = gap * 1000;
        scene.raiseTopLayers();
    }
    // 27
    ports_.online.setAlias(id.username, b.credits, id.limba);
    ports_.online.StoreKitExample();
    // 28
    finalPrompt(dt);
}

void StartupFlow::takeBalances(const Value& dt, bool refresh, bool fresh, bool rateNotDue) {
    auto& b = f_.balances;
    auto& menu = ports_.menu;
    const bool full = !refresh;
    const bool wantsAdvert = f_.nav.pageIsWating.empty() && rateNotDue;
    if (!(refresh || fresh || b.credits == kCreditsNotLoaded)) {
        // A replay in full mode after the run's first reply keeps the balances the tables moved.
        if (wantsAdvert) ports_.online.showBanner();
        return;
    }
    readNumber(dt, "credits", b.credits);
    readNumber(dt, "creditsazi", b.creditsazi);
    readNumber(dt, "nj", b.numarJOCURI);
    readNumber(dt, "bw", b.biggestWIN);
    readNumber(dt, "bb", f_.switches.allowStopOn);
    f_.identity.useru = dt["userid"];
    f_.identity.isVip = isOne(dt["premium"]);
    if (b.bonus > 0) {
        const double amount = bonusAmount(b.bonus);
        std::string text = b.bonus > 1 ? f_.lang(141) + " " + platform::numberToText(b.bonus) + " " + f_.lang(142)
                                       : f_.lang(141) + " " + f_.lang(283);
        text += " " + platform::numberToText(amount) + " " + f_.lang(143);
        ports_.scene.showPrizeNotice(amount, text);
        // Shown once: the kept reply and its stored copy forget the bonus.
        b.bonus = 0;
        Value kept = f_.lists.lastReplyFromHandler1;
        Value keptDt = kept["dt"];
        keptDt.set("bonus", "0");
        kept.set("dt", keptDt);
        keepReply(kept);
        return;
    }
    double extra = 0;
    if (readNumber(dt, "bonusExtra", extra) && extra > 0) {
        ports_.scene.showPrizeNotice(extra, f_.lang(293));
        return;
    }
    if (!menu.shown() || menu.noticeHidden()) {
        if (isOne(dt["forceRoata"])) {
            if (menu.shown() && menu.noticeHidden()) menu.pressBonus();
        } else if (full && wantsAdvert) {
            ports_.online.showBanner();
        }
    }
}

void StartupFlow::buildMainMenu(const Value& dt) {
    auto& scene = ports_.scene;
    scene.cleanWindows();
    scene.setStatus("");
    ports_.menu.build(f_, dt);
    scene.raiseOverlayAndExit();
    scene.hideLoading();
    if (scene.tableOrRoomsShown()) ports_.menu.hide();
}

void StartupFlow::finalPrompt(const Value& dt) {
    if (isOne(dt["parolaGresita"])) {
        ports_.windows.addLoginWin(f_.lang(74));
        return;
    }
    static const char* const parts[] = {"showInformationClosePossible", "showInformationText2", "showInformationText1",
                                        "showInformationLink1", "showInformationLink2", "showInformation"};
    bool all = std::all_of(std::begin(parts), std::end(parts), [&](const char* k) { return dt.has(k); });
    if (all && !dt["showInformation"].looseEquals(Value(0))) {
        InformationMessage m;
        m.text = dt["showInformation"];
        m.id = dt["showInformationId"];
        m.action1 = dt["showInformationLink1"];
        m.action2 = dt["showInformationLink2"];
        m.closePossible = dt["showInformationClosePossible"];
        m.label1 = dt["showInformationText1"];
        m.label2 = dt["showInformationText2"];
        m.code = dt["showInformationCode"];
        ports_.scene.addInformationWin(m);
        return;
    }
    auto& b = f_.balances;
    if (b.jocuriJucate > 100 && f_.nav.pageIsWating.empty() && ports_.menu.shown() && ports_.menu.visibleNow()) {
        storeKey("jocuri", b.jocuriJucate);
        flush();
        if (dt.has("areEmail") && dt["areEmail"].looseEquals(Value(-1))) ports_.windows.addEmailWin();
        return;
    }
    ports_.scene.closeInformationWin();
}

}  // namespace services
