#include "services/startup/StartupFlow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Log.h"
#include "platform/display/HtmlText.h"
#include "services/startup/GameHost.h"
#include "services/startup/StartupIdentity.h"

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

// The server notice of a reply: its eight parts, present when the six that must be there are.
std::optional<app::informationMessage> serverNotice(const Value& dt) {
    static const char* const parts[] = {"showInformationClosePossible", "showInformationText2", "showInformationText1",
                                        "showInformationLink1", "showInformationLink2", "showInformation"};
    bool all = std::all_of(std::begin(parts), std::end(parts), [&](const char* k) { return dt.has(k); });
    if (!all || dt["showInformation"].looseEquals(Value(0))) return std::nullopt;
    app::informationMessage m;
    m.text = dt["showInformation"];
    m.id = dt["showInformationId"];
    m.link1 = dt["showInformationLink1"];
    m.link2 = dt["showInformationLink2"];
    m.closePossible = dt["showInformationClosePossible"];
    m.text1 = dt["showInformationText1"];
    m.text2 = dt["showInformationText2"];
    m.code = dt["showInformationCode"];
    return m;
}

}  // namespace

StartupFlow::StartupFlow(app::SceneState& state, app::StartActionState& start, const app::AppConfig& config,
                         StartupPorts ports, StartupPlatform platform)
    : s_(state),
      start_(start),
      config_(config),
      ports_(ports),
      platform_(std::move(platform)),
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

bool StartupFlow::isDebugAccount() const { return config_.isDebugAccount(s_.identity.username); }

// --- the start action ---------------------------------------------------------------------

void StartupFlow::tryLogin() {
    start_.playId = "0";
    start_.playName = "0";
    start_.gotLogin = true;
}

void StartupFlow::startActionF() {
    start_.STARTED = true;
    ports_.online.pushInit();
    if (!start_.gotLogin) {
        tryLogin();  // the repeating timer stays armed: the next firing goes on
        return;
    }
    ports_.scene.stopStartAction();
    if (start_.playId == "-1") return;
    if (s_.navigation.NEXT_STEP == "mobilinit" && start_.startRetrys > 2) {
        // The fourth request of a sequence brings the fixed message instead of the overlay.
        ports_.scene.addInformationWin(app::cannotAccessServersMessage());
        ports_.scene.hideLoading();
        ports_.scene.showExitButton();
    } else if (!s_.flags.GOTDATA) {
        ports_.scene.showLoading();
    }
    if (start_.startRetrys == 0)
        mobilInit();
    else
        getDATA();
    ++start_.startRetrys;
}

void StartupFlow::mobilInit() {
    auto& b = s_.balances;
    // After a tournament the balance from before it comes back.
    if (b.creditsBeforeTour != app::kNoTourCredits) {
        b.credits = b.creditsBeforeTour;
        b.creditsBeforeTour = app::kNoTourCredits;
        b.creditsBefore = b.credits;
    }
    start_.startRetrys = 0;
    s_.navigation.NEXT_STEP = "mobilinit";
    ports_.scene.cleanVars();
    ports_.scene.cleanWindows();
    getDATA();
    if (config_.androidBilling()) ports_.online.reloadInventory();
}

void StartupFlow::getDATA() {
    if (s_.navigation.pageIsWating == "profil") s_.flags.GOTDATA = false;
    ports_.scene.stopStartAction();
    if (s_.flags.GOTDATA) {
        // A good kept reply builds the menu at once; a refresh follows when it is time.
        ports_.scene.hideLoading();
        Value record = s_.lists.lastReplyFromHandler1;
        record.set("fromCache", true);
        completeHandler1Frame(record);
        if (timeForCall()) ports_.scene.addthread("mobilInitFrame2", Value());
        return;
    }
    if (ports_.scene.statusText() == app::kNoServersText)
        ports_.scene.hideLoading();
    else
        ports_.scene.showLoading();
    ports_.scene.startActionSoon(5000);
    ports_.scene.addthread("mobilInitFrame2", Value());
}

bool StartupFlow::timeForCall() {
    double now = std::floor(platform_.clock.epochMs() / 1000.0);
    if (now - s_.switches.lastCallToGateway > 10) {
        s_.switches.lastCallToGateway = now;
        return true;
    }
    return false;
}

// --- the request --------------------------------------------------------------------------

void StartupFlow::storeKey(const std::string& key, Value value) {
    if (platform_.shO) platform_.shO->data.set(key, std::move(value));
}

void StartupFlow::flush() {
    if (!platform_.shO) return;
    auto result = platform_.shO->flush();
    if (result.failedUnlogged()) platform::log::warning(kLog, "store flush failed: " + result.error);
}

// The account to sign in with (StartupIdentity.h); a name the protected storage brings back
// goes to the store again.
bool StartupFlow::takeIdentityFromStore(const Value& data, bool& userNou) {
    auto identity = identityForRequest(s_.identity, platform_.credentials, data, platform_.random);
    if (!identity) return false;
    userNou = identity->userNou;
    if (identity->storeName) {
        storeKey("uname2", s_.identity.username);
        flush();
    }
    return true;
}

// The language and the game counts: from the store, or their defaults written there.
void StartupFlow::takeCountsFromStore(const Value& data) {
    if (!data.has("limba2"))
        storeKey("limba2", "en");
    else
        s_.identity.limba = data["limba2"].toText();
    auto& b = s_.balances;
    if (!data.has("jocuri"))
        storeKey("jocuri", 1);
    else
        b.jocuriJucate = numberOrZero(data["jocuri"]);
    if (!data.has("jocuriRateNr"))
        storeKey("jocuriRateNr", b.jocuriRateNr);
    else
        b.jocuriRateNr = numberOrZero(data["jocuriRateNr"]);
    flush();
}

// The diagnostics log goes with the first request of a run only, and starts again then.
std::string StartupFlow::diagnosticsToSend(const Value& data) {
    if (!s_.flags.needToSendInfoReclama) return {};
    const Value& log = data["infoReclama"];
    std::string text = log.isNone() ? "" : log.toText();
    ports_.online.initInfoReclama();
    s_.flags.needToSendInfoReclama = false;
    return text;
}

void StartupFlow::mobilInitFrame2() {
    const Value empty;
    const Value& data = platform_.shO ? platform_.shO->data : empty;
    bool userNou = false;
    if (!takeIdentityFromStore(data, userNou)) return;
    takeCountsFromStore(data);
    const std::string infoReclama = diagnosticsToSend(data);
    const auto& id = s_.identity;
    platform::FormPairs fields{
        {"lastSeenAt", "t03"},
        {"lang", id.limba},
        {"cod", id.username},
        {"operatingSystem", config_.operatingSystem},
        {"nolangs", "0"},
        {"parola", id.pass2},
        {"playId", start_.playId},
        {"playName", start_.playName},
        {"joc", "poker"},
        {"userNou", userNou ? "1" : "0"},
        {"infoReclama", infoReclama},
        {"uniqueid", start_.iHaveUniqueId ? start_.UniqueId : "nu"},
        {"version", platform::numberToText(config_.versionNumber)},
    };
    std::weak_ptr<bool> alive = alive_;
    platform_.gateway.post(
        kStartupPath, fields,
        [this, alive](const platform::FormData& reply) {
            if (alive.lock()) completeHandler1(reply);
        },
        [this, alive](const platform::GatewayError&) {
            if (alive.lock()) onIOError1();
        });
}

void StartupFlow::completeHandler1(const platform::FormData& reply) {
    if (reply.get("errortxt") == "ok" && reply.get("username").empty()) {
        // A good reply must name the account: without a name it is dropped as if it never came
        // (kept state, screen and start action unchanged), so the next firing asks again.
        platform::log::warning(kLog, "a start-up reply without its user name was ignored");
        return;
    }
    ports_.scene.stopStartAction();
    ports_.scene.setStatus("");
    Value record = Value::object({{"dt", reply.toValue()}, {"fromCache", false}});
    ports_.scene.addthread("completeHandler1Frame", record);
    start_.startRetrys = 0;
}

void StartupFlow::onIOError1() {
    if (!ports_.scene.loadingShown()) return;  // a failed refresh after a replay stays silent
    if (ports_.menu.shown()) ports_.menu.remove();
    ports_.scene.setStatus(app::kNoServersText);
    if (s_.navigation.NEXT_STEP == "mobilinit") {
        ports_.scene.hideLoading();
        ports_.scene.showExitButton();
        ports_.scene.startActionSoon(3000);
    }
}

void StartupFlow::onIOError() {
    s_.switches.errorNumber += 1;
    if (s_.switches.errorNumber > 3) {
        ports_.scene.setStatus(app::kNoServersText);
        ports_.scene.hideLoading();
        ports_.scene.showExitButton();
    }
}

void StartupFlow::logStatus(const std::string& text) {
    // Registered secrets (passwords, the device key, access codes) never pass in the clear.
    std::string clean = platform::log::scrub(text);
    platform::log::debug(kLog, clean);
    if (isDebugAccount() || config_.debugBuild)
        ports_.scene.setStatus(ports_.scene.statusText() + " #" + platform::escapeHtml(clean));
}

// --- the reply ----------------------------------------------------------------------------

double StartupFlow::bonusAmount(double day) {
    static const double byDay[] = {500, 750, 1000, 1500, 2000, 3000};
    if (day < 1) return 0;
    if (day >= 7) return 5000;
    return byDay[static_cast<int>(day) - 1];
}

std::string StartupFlow::detailsStatus(const Value& reply) {
    std::string details = platform::escapeHtml(reply.text("errordetails"));
    if (reply.has("link")) {
        std::string link = reply.text("link");
        if (isSafeLinkTail(link)) return "<a href='https://" + link + "'>" + details + "</a>";
        platform::log::warning(kLog, "the details link is no https address; shown as plain text");
    }
    return details;
}

void StartupFlow::keepReply(const Value& record) {
    s_.lists.lastReplyFromHandler1 = record;
    Value stored = record;
    Value dt = stored["dt"];
    dt.erase("parola");
    dt.erase("authKey");  // the device key lives in memory only
    stored.set("dt", dt);
    storeKey("lastReplyFromHandler2", stored);
    flush();
}

void StartupFlow::completeHandler1Frame(const Value& recordIn) {
    const auto& b = s_.balances;
    // Read before the reply changes anything: the rate prompt is due, the reply is a fresh one.
    const bool rateNotDue = !(b.jocuriJucate >= b.jocuriRateNr && b.creditsazi > 5000);
    const bool fresh = recordIn["fromCache"].isBool() && !recordIn["fromCache"].boolOr(true);
    // Every reply is kept, as replayed from the store from now on.
    Value record = recordIn;
    record.set("fromCache", true);
    if (!record["dt"].isObject()) record.set("dt", Value::object());
    keepReply(record);
    const Value dt = record["dt"];

    s_.flags.GOTDATA = dt.text("errortxt") == "ok";
    // A reply while the start-up exchange restarts builds the menu anew; any other refreshes it.
    const bool refresh = s_.navigation.NEXT_STEP != "mobilinit" || ports_.scene.gameViewShown();
    ports_.scene.stopResize();
    s_.navigation.NEXT_STEP = "";
    if (!refresh) {
        ports_.scene.cleanWindows();
        s_.lists.useriMesaje = Value::array();
        ports_.scene.closeLobbyAndTable();
        if (ports_.menu.shown()) ports_.menu.remove();
    }
    // The blocked names come with every reply, good or not.
    s_.identity.blocked_users =
        dt.has("blocked_users") && !dt["blocked_users"].isNone() ? dt.text("blocked_users") : "";
    if (!takeErrors(dt, refresh)) return;
    if (!takeTexts(dt)) return;
    takeIdentity(dt);
    takeSwitches(dt);
    takeRecords(dt);
    takeBalances(dt, refresh, fresh, rateNotDue);
    openPage(dt, refresh);
    ports_.online.setAlias(s_.identity.username, s_.balances.credits, s_.identity.limba);
    ports_.online.StoreKitExample();
    finalPrompt(dt);
}

// An error reply ends the handling: its message goes to the status line. False then.
bool StartupFlow::takeErrors(const Value& dt, bool refresh) {
    const std::string errortxt = dt.text("errortxt");
    if (errortxt == "ok") return true;
    auto& scene = ports_.scene;
    if (errortxt == "version")
        scene.setStatus(kVersionText);
    else if (errortxt == "details")
        scene.setStatus(detailsStatus(dt));
    else
        scene.setStatus(kServerErrorText);
    scene.hideLoading();
    if (refresh && (errortxt == "version" || errortxt == "details") && ports_.menu.shown()) ports_.menu.hide();
    scene.showExitButton();
    return false;
}

// The texts; a length beyond the table is cut to it. A slot the length covers and the reply
// lacks is missing (empty), not left with an older reply's text. Without text 195 no menu can
// be built: false, and the reply is not kept as good, so the next launch asks again.
bool StartupFlow::takeTexts(const Value& dt) {
    double length = numberOrZero(dt["langLength"]);
    int count = static_cast<int>(std::clamp(length, 0.0, static_cast<double>(app::kLangCount)));
    if (length > 0 && length < 1) count = 0;
    auto& langs = s_.lists.langs;
    if (langs.size() != static_cast<std::size_t>(app::kLangCount)) langs.resize(app::kLangCount);
    bool missing195 = false;
    for (int i = 0; i < count; ++i) {
        std::string key = "langInfo" + std::to_string(i);
        auto& slot = langs[static_cast<std::size_t>(i)];
        if (dt.has(key)) {
            slot = dt.text(key);
        } else {
            slot.clear();
            missing195 = missing195 || i == 195;
        }
    }
    if (!missing195) return true;
    ports_.scene.setStatus(kError444Text);
    s_.flags.GOTDATA = false;
    if (platform_.shO && platform_.shO->data.erase("lastReplyFromHandler2")) flush();
    return false;
}

// The account: its name, a new password (kept protected, the name then stored), the device
// key of this run, the e-mail address, the trophy stamp, the picture and the social keys.
void StartupFlow::takeIdentity(const Value& dt) {
    auto& id = s_.identity;
    const std::string signedInAs = id.username;
    id.username = dt.text("username");
    if (dt.has("parola") && !dt.text("parola").empty() &&
        keepRepliedIdentity(id, platform_.credentials, signedInAs, id.username, dt.text("parola"))) {
        storeKey("uname2", id.username);
        flush();
    }
    if (dt.has("authKey") && !dt.text("authKey").empty()) {
        start_.iHaveUniqueId = true;
        start_.UniqueId = dt.text("authKey");
        platform::log::registerSecret(start_.UniqueId);
    }
    if (dt.has("areEmail") && !dt["areEmail"].looseEquals(Value(-1))) id.adresaEmail = dt.text("areEmail");
    double stamp = numberOrZero(dt["stamp"]);
    id.stamp = stamp > 0 ? stamp : 0;
    id.thumb = dt.has("thumb") ? dt.text("thumb") : std::string();
    auto textOrEmpty = [&](const char* key) { return dt.has(key) ? Value(dt.text(key)) : Value(""); };
    storeKey("unamechange", textOrEmpty("uchange"));
    storeKey("fromFacebook", textOrEmpty("fromFacebook"));
    storeKey("faceBookId", textOrEmpty("facebookId"));
    flush();
}

// The server's switches: sounds, the restore button, the game host, interstitials, the
// network-change rule, silence, the menu background, refresh and preload periods.
void StartupFlow::takeSwitches(const Value& dt) {
    auto& sw = s_.switches;
    auto& flags = s_.flags;
    flags.sunetClick = !(dt.has("sunetClick") && dt["sunetClick"].looseEquals(Value(0)));
    readNumber(dt, "arataRestoreBut", sw.arataRestoreBut);
    sw.rtmpHost = config_.defaultGameHost;
    if (isOne(dt["ndd2"])) {
        if (auto host = gameHostFromReply(dt.text("ndd"), config_.hostLetterTable))
            sw.rtmpHost = *host;
        else
            platform::log::warning(kLog, "the reply's game host is no host name or address; using the default");
    }
    sw.arataLead = platform_.android ? isOne(dt["arataAL2"]) : isOne(dt["arataIL2"]);
    flags.networkChangeDisconnect = isOne(dt["netChange"]);
    flags.isSilent = isOne(dt["silent"]);
    if (dt.has("rezturn")) sw.rezultateTurnee = dt.text("rezturn");
    readNumber(dt, "firstWinBackTint", sw.firstWinBackTint);
    readNumber(dt, "firstWinBackVisible", sw.firstWinBackVisible);
    readNumber(dt, "messagesRefresh", sw.messagesRefresh);
    readNumber(dt, "preloadAds", sw.preloadAds);
}

// The player's records that every good reply brings: the rate-prompt count (taken only while
// the local one is below 100), the item price, the trophies and the day of the daily bonus.
void StartupFlow::takeRecords(const Value& dt) {
    auto& b = s_.balances;
    double rate = 0;
    if (b.jocuriRateNr < 100 && readNumber(dt, "jocuriRateNr", rate)) {
        b.jocuriRateNr = rate;
        storeKey("jocuriRateNr", rate);
        flush();
    }
    readNumber(dt, "itemBombPrice", b.itemBombPrice);
    for (std::size_t n = 0; n < b.trofeu.size(); ++n) {
        double t = numberOrZero(dt["t" + std::to_string(n + 1)]);
        b.trofeu[n] = t > 0 ? t : 0;
    }
    b.bonus = numberOrZero(dt["bonus"]);
}

void StartupFlow::takeBalances(const Value& dt, bool refresh, bool fresh, bool rateNotDue) {
    auto& b = s_.balances;
    const bool wantsAdvert = s_.navigation.pageIsWating.empty() && rateNotDue;
    if (!(refresh || fresh || b.credits == app::kCreditsNotLoaded)) {
        // A replay in full mode after the run's first reply keeps the balances the tables moved.
        if (wantsAdvert) ports_.online.showBanner();
        return;
    }
    readNumber(dt, "credits", b.credits);
    readNumber(dt, "creditsazi", b.creditsazi);
    readNumber(dt, "nj", b.numarJOCURI);
    readNumber(dt, "bw", b.biggestWIN);
    readNumber(dt, "bb", s_.switches.allowStopOn);
    s_.identity.useru = dt["userid"];
    s_.identity.isVip = isOne(dt["premium"]);
    double extra = 0;
    if (b.bonus > 0) {
        showBonus();
    } else if (readNumber(dt, "bonusExtra", extra) && extra > 0) {
        ports_.scene.showPrizeNotice(extra, s_.lists.lang(293));
    } else if (!ports_.menu.shown() || ports_.menu.noticeHidden()) {
        auto& menu = ports_.menu;
        if (isOne(dt["forceRoata"])) {
            if (menu.shown() && menu.noticeHidden()) menu.pressBonus();
        } else if (!refresh && wantsAdvert) {
            ports_.online.showBanner();
        }
    }
}

// The daily bonus notice, shown once: the kept reply and its stored copy forget the bonus.
void StartupFlow::showBonus() {
    auto& b = s_.balances;
    const auto& l = s_.lists;
    const double amount = bonusAmount(b.bonus);
    std::string text = b.bonus > 1 ? l.lang(141) + " " + platform::numberToText(b.bonus) + " " + l.lang(142)
                                   : l.lang(141) + " " + l.lang(283);
    text += " " + platform::numberToText(amount) + " " + l.lang(143);
    ports_.scene.showPrizeNotice(amount, text);
    b.bonus = 0;
    Value kept = s_.lists.lastReplyFromHandler1;
    Value keptDt = kept["dt"];
    keptDt.set("bonus", "0");
    kept.set("dt", keptDt);
    keepReply(kept);
}

// The page the reply leads to: the waiting profile, a new main menu, or the shown ones refreshed.
void StartupFlow::openPage(const Value& dt, bool refresh) {
    if (s_.navigation.pageIsWating == "profil") {
        s_.navigation.pageIsWating = "";
        ports_.profile.loadProfilPage();
        return;
    }
    if (!refresh) {
        buildMainMenu(dt);
    } else {
        if (ports_.profile.profileShown()) ports_.profile.refreshProfilePage();
        if (ports_.menu.shown()) ports_.menu.refresh(dt);
    }
    double gap = 0;
    if (readNumber(dt, "timpIntreReclame", gap) && gap > 0) s_.switches.timpIntreReclame = gap * 1000;
    ports_.scene.raiseTopLayers();
}

void StartupFlow::buildMainMenu(const Value& dt) {
    auto& scene = ports_.scene;
    scene.cleanWindows();
    scene.setStatus("");
    ports_.menu.build(dt);
    scene.raiseOverlayAndExit();
    scene.hideLoading();
    if (scene.tableOrRoomsShown()) ports_.menu.hide();
}

// The one prompt a reply may end with: the log-in window after a rejected password, a
// server notice, the e-mail question for many games, or else no information window.
void StartupFlow::finalPrompt(const Value& dt) {
    if (isOne(dt["parolaGresita"])) {
        ports_.account.addLoginWin(s_.lists.lang(74));
        return;
    }
    if (auto notice = serverNotice(dt)) {
        ports_.scene.addInformationWin(*notice);
        return;
    }
    auto& b = s_.balances;
    if (b.jocuriJucate > 100 && s_.navigation.pageIsWating.empty() && ports_.menu.shown() && ports_.menu.visibleNow()) {
        storeKey("jocuri", b.jocuriJucate);
        flush();
        if (dt.has("areEmail") && dt["areEmail"].looseEquals(Value(-1))) ports_.account.addEmailWin();
        return;
    }
    ports_.scene.closeInformationWin();
}

}  // namespace services
