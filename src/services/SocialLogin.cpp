/*
 * Carries one login attempt from a web page to a stored account. gogoFace opens the view and
 * queues sdaa, which on each run looks first for a load error, then for a completion code, then
 * for the moment to show the view. A code goes through flogin and floginFrame to the server, and
 * the answer comes back through completeHadlerFFrame to takeAccount. Steps are queued by method
 * name, so a name passed to defer must also be known to invoke. The object must be owned by a
 * shared_ptr, as queuing needs weak_from_this.
 */
#include "services/SocialLogin.h"

#include <algorithm>
#include <cctype>

#include "app/AppRoot.h"
#include "app/DeferredQueue.h"
#include "app/Scene.h"
#include "platform/Log.h"

namespace services {

using platform::Value;

namespace {

constexpr const char* kLog = "social";
constexpr std::string_view kHttps = "https://";

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned parameter matters: std::tolower is undefined for negative values, which a plain
    // char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A text of the answer; "" when it is absent.
std::string field(const Value& dt, std::string_view key) { return dt[key].isNone() ? std::string() : dt.text(key); }

// The host (with its port) of an https address; "" for anything else.
std::string httpsHost(const std::string& location) {
    if (location.rfind(kHttps, 0) != 0) return {};
    // The host ends at the first slash, question mark or hash, so a host name inside a path or
    // query is not picked up. With a slash at index 20 the result is the 12 characters from index
    // 8. User information before an @ stays in the result and makes the comparison in
    // completionCode fail.
    std::size_t end = location.find_first_of("/?#", kHttps.size());
    return lower(location.substr(kHttps.size(), end == std::string::npos ? std::string::npos : end - kHttps.size()));
}

}  // namespace

SocialLogin::SocialLogin(app::Scene& scene, Platform platform) : scene_(scene), platform_(std::move(platform)) {}

SocialLogin::~SocialLogin() { *alive_ = false; }

bool SocialLogin::invoke(std::string_view name, const Value& args) {
    if (name == "sdaa") sdaa();
    else if (name == "floginFrame") floginFrame(args);
    else if (name == "completeHadlerFFrame") completeHadlerFFrame(args);
    else {
        platform::reportUnknownMethod("lead", name);
        return false;
    }
    return true;
}

void SocialLogin::defer(const std::string& method, Value args, const char* tip) {
    auto root = scene_.appRoot();
    // Without a root, or without a shared owner of this object, the step is silently not queued.
    if (auto me = weak_from_this().lock(); root && me) root->addthreadObj(me, method, std::move(args), tip);
}

std::optional<std::string> SocialLogin::completionCode(const std::string& location, const std::string& mediaHost) {
    // The whole host is compared, port included, so a longer name that merely contains the media
    // host does not match. An empty setting is refused first, since httpsHost also gives an empty
    // text for other addresses and the two would be equal.
    if (mediaHost.empty() || httpsHost(location) != lower(mediaHost)) return std::nullopt;
    if (location.find("Complet", 1) == std::string::npos) return std::nullopt;
    std::size_t equals = location.find('=');
    if (equals == std::string::npos || equals + 1 >= location.size()) return std::nullopt;
    // The code is taken after the first "=" of the whole location, so it has to be the value of
    // the first parameter. A location ending in "Complet?c=12345&x=1" gives "12345"; when fewer
    // than five characters follow, the shorter text is returned.
    return location.substr(equals + 1, kCodeLength);
}

// A whole number below 100000 from the cryptographic source (draws past the last whole
// multiple of 100000 are drawn again, so every id is as likely).
std::optional<double> SocialLogin::drawClientId() const {
    constexpr std::uint64_t kSpan = std::uint64_t(1) << 32;
    // 4294967296 % 100000 is 67296, so the limit is 4294900000. Without it the ids 0 to 67295
    // would come up slightly more often than the rest.
    constexpr std::uint64_t kLimit = kSpan - kSpan % kClientIds;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint8_t bytes[4];
        if (!platform_.random || !platform_.random(bytes, sizeof bytes)) return std::nullopt;
        // The first byte is the highest: 0, 1, 134, 165 give 100005, and so the id 5.
        std::uint64_t n = (std::uint64_t(bytes[0]) << 24) | (std::uint64_t(bytes[1]) << 16) |
                          (std::uint64_t(bytes[2]) << 8) | bytes[3];
        if (n < kLimit) return static_cast<double>(n % kClientIds);
    }
    return std::nullopt;
}

// --- the web view -------------------------------------------------------------------------

void SocialLogin::gogoFace() {
    scene_.showLoading();
    // A view that is still open is ended first, which also takes its poll off the queue before a
    // new one is added.
    if (webViewOpened) disposed();
    auto id = drawClientId();
    webView = id && platform_.makeView ? platform_.makeView() : nullptr;
    if (!webView) {
        platform::log::error(kLog, "the social login cannot start: no random source or no web view");
        scene_.hideLoading();
        if (screens_) screens_->hideCover();
        return;
    }
    failed_.reset();
    // The listener only records the location. Ending the view here would destroy it from inside
    // its own callback, so sdaa does that after poll has returned.
    webView->setErrorListener([this](const std::string& location, const std::string&) { failed_ = location; });
    defer("sdaa", Value(), app::kContinuu);
    const auto root = scene_.appRoot();
    const app::ScreenFitting& fit = root ? root->fitting : app::ScreenFitting{};
    const double w = fit.currentWidth, h = fit.currentHeight;
    // The view takes four fifths of the width and six sevenths of the height, centred: an area of
    // 1000 by 700 at the origin gives x 100, y 50, width 800 and height 600.
    webView->setViewport({fit.currentX + w / 10, fit.currentY + h / 14, w - w / 5, h - h / 7});
    ssj = *id;
    const auto& identity = scene_.identity;
    // The address is kept in sdu so that onError can tell a failure of this page from a failure
    // further on.
    sdu = "https://" + platform_.settings.get("mediaHost") + kPagePath + "?" +
          platform::form::encode({{"clientId", platform::numberToText(ssj)},
                                  {"lang", identity.limba},
                                  {"username", identity.username},
                                  {"uid", identity.useru.toText()}});
    webView->load(sdu);
    webViewOpened = true;
}

void SocialLogin::sdaa() {
    if (!webViewOpened || !webView) return;
    webView->poll();
    if (failed_) {
        // Copied before the reset, as onError takes a reference and disposed clears failed_ again.
        std::string location = *failed_;
        failed_.reset();
        onError(location);
        return;
    }
    const std::string location = webView->location();
    if (auto code = completionCode(location, platform_.settings.get("mediaHost"))) {
        scene_.showLoading();
        // The code and ssj are copied into the queued record, so closing the view next, or a later
        // attempt with a new id, does not affect this request. The loading overlay stays until
        // completeHadlerFFrame hides it.
        flogin(*code, ssj);
        disposed();
        return;
    }
    const std::string domain = platform_.settings.get("socialLoginDomain");
    // An empty domain is ruled out first because find would match it in any non-empty location.
    // The attached test keeps later polls from showing the view again.
    if (!domain.empty() && location.find(domain, 1) != std::string::npos && !webView->attached()) showView();
}

// At the social network: the view shows over its backdrop.
void SocialLogin::showView() {
    scene_.hideLoading();
    if (auto lll = backdrop_.lock()) lll->setVisible(true);
    webView->attach();
}

void SocialLogin::onError(const std::string& location) {
    if (!webViewOpened) return;
    // A failure of the login page itself, or a text without a slash, only closes the view; other
    // https pages go to the browser.
    const bool elsewhere = location != sdu && !location.empty() && location.find('/') != std::string::npos;
    if (elsewhere && location.rfind(kHttps, 0) == 0) {
        scene_.env().device.openLink(location);
        if (scene_.isDebugAccount() && scene_.statInfo) scene_.statInfo->setText(location + "x");
    } else if (elsewhere) {
        platform::log::warning(kLog, "a social-login page that is no https address was not opened");
    }
    disposed();
    // Nothing waits on a view that is gone.
    scene_.hideLoading();
    if (screens_) screens_->hideCover();
}

void SocialLogin::disposed() {
    auto root = scene_.appRoot();
    if (auto me = weak_from_this().lock(); root && me) root->removethreadObj(me, "sdaa");
    if (webViewOpened && webView) {
        // The listener goes before dispose, so an error raised while closing cannot reach this
        // object. The checks around it make a second call harmless, which gogoFace, onError and
        // closeByBack rely on.
        webView->setErrorListener(nullptr);
        webView->dispose();
        webViewOpened = false;
    }
    webView.reset();
    failed_.reset();
    if (auto lll = backdrop_.lock()) lll->setVisible(false);
}

void SocialLogin::closeByBack() {
    if (!webViewOpened) return;
    disposed();
    scene_.hideLoading();
}

// --- the login request --------------------------------------------------------------------

void SocialLogin::flogin(const std::string& code, double clientId) {
    defer("floginFrame", Value::object({{"codul", code}, {"ssj", clientId}}), app::kOneTime);
}

void SocialLogin::floginFrame(const Value& record) {
    platform::FormPairs fields;
    // A player who has not chosen a name yet brings his guest balance along.
    const bool nameChosen = scene_.shO && scene_.shO->data["unamechange"].looseEquals(Value(1));
    // With 1200 credits the field holds 700. A missing store counts as no name chosen, so the
    // field is sent then too.
    if (!nameChosen) fields.emplace_back("credits", platform::numberToText(scene_.balances.credits - 500));
    fields.emplace_back("clientId", record["ssj"].toText());
    fields.emplace_back("cod", record.text("codul"));
    // The callbacks hold a weak pointer: once this object is destroyed the lock fails and a late
    // reply is dropped before `this` is used.
    std::weak_ptr<bool> alive = alive_;
    platform_.gateway.post(
        kLoginPath, fields,
        [this, alive](const platform::FormData& reply) {
            if (alive.lock()) completeHandlerF(reply);
        },
        [this, alive](const platform::GatewayError&) {
            if (alive.lock()) scene_.links().startup().onIOError();
        });
}

void SocialLogin::completeHandlerF(const platform::FormData& reply) {
    defer("completeHadlerFFrame", Value::object({{"dt", reply.toValue()}}), app::kOneTime);
}

void SocialLogin::completeHadlerFFrame(const Value& record) {
    scene_.hideLoading();
    const Value& dt = record["dt"];
    const std::string errortxt = dt.text("errortxt");
    if (errortxt == "cod") {
        if (screens_) screens_->showWrongCode(kWrongCodeText);
        scene_.showExitButton();
    } else if (errortxt == "ok" || errortxt == "ok,cod") {
        // The match is on the whole text. An answer with another code only hides the overlay and
        // changes nothing in the account.
        takeAccount(dt);
    }
}

// The account of the answer signs in from now on: its identity is stored and the start-up
// data of it reloads into the profile page. An answer without the account's name changes
// nothing; one without a password keeps the stored one.
void SocialLogin::takeAccount(const Value& dt) {
    // Checked before the first assignment, so a refused answer cannot leave a half-changed
    // identity.
    if (field(dt, "username").empty()) {
        platform::log::warning(kLog, "a login answer without its user name was ignored");
        return;
    }
    auto& id = scene_.identity;
    id.username = field(dt, "username");
    id.thumb = field(dt, "thumb");
    id.useru = dt["userid"];
    id.isVip = dt["premium"].looseEquals(Value(1));
    if (scene_.shO) scene_.shO->data.set("uname2", id.username);
    if (const std::string parola = field(dt, "parola"); !parola.empty()) {
        id.pass2 = parola;
        platform::log::registerSecret(id.pass2);
    }
    // Saved after the password step, so the pair holds either the new password or the kept one
    // beside the new name. A failed save is logged and the sign-in goes on with the values in
    // memory.
    auto saved = scene_.env().credentials.saveIdentity({id.username, id.pass2}, platform::IdentitySave::ReplaceOnPurpose);
    if (!saved.ok()) platform::log::warning(kLog, "the new identity could not be stored: " + saved.error);
    scene_.flags.isSilent = dt["silent"].looseEquals(Value(1));
    scene_.flushStore();
    // Set before mobilInit, so the target page is in place whenever the reload is answered.
    scene_.navigation.pageIsWating = "profil";
    scene_.links().startup().mobilInit();
}

}  // namespace services
