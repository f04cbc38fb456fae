/*
 * Follows a page's redirects one HTTP request at a time and holds back the listener calls until
 * poll(). load() resets the hop count and enters go(), which records the location and sends the
 * request; the reply reaches answered(), which ends the chain, fails it, or calls go() again with
 * the next address. Outcomes are queued in due_ as closures, so the listener hears them in the
 * order they happened.
 */
#include "platform/standins/HttpWebView.h"

#include "platform/Log.h"

namespace platform {

namespace {
constexpr std::size_t kMaxUrl = 8192;
constexpr std::size_t kMaxPage = 1u << 20;

// The prefix is 8 characters long, so the size test refuses a bare scheme with nothing after it.
bool isHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// A scheme is a letter followed by letters, digits, '+', '-' or '.', up to a colon. "a1:x" has
// one; "/a:b" has none, because the slash is met before the colon.
bool hasScheme(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == ':') return i > 0;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return false;
}
}  // namespace

HttpWebView::~HttpWebView() {
    // The pending reply callback holds this, so it must not outlive the view.
    if (request_ != 0) http_.cancel(request_);
}

// The cases run from most to least complete address. With a base path of "/shop/list?p=2", "item"
// becomes "/shop/item", "?p=3" becomes "/shop/list?p=3" and "/cart" replaces the whole path.
std::string HttpWebView::resolve(const std::string& base, const std::string& location) {
    if (location.empty() || location.size() > kMaxUrl) return {};
    for (char c : location)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    if (hasScheme(location)) return location;
    std::size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return {};
    // The + 1 keeps the colon of the base's scheme, since the location brings its own slashes.
    if (location.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + location;
    std::size_t pathStart = base.find('/', schemeEnd + 3);
    std::string origin = base.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    if (location[0] == '/') return origin + location;
    if (location[0] == '?') return origin + path + location;
    if (location[0] == '#') return origin + path + location;
    return origin + path.substr(0, path.rfind('/') + 1) + location;
}

void HttpWebView::load(const std::string& url) {
    if (disposed_) return;
    if (request_ != 0) http_.cancel(request_);
    request_ = 0;
    hops_ = 0;
    go(url);
}

void HttpWebView::go(const std::string& url) {
    if (!isHttps(url) || url.size() > kMaxUrl) {
        fail(url, "only https addresses are opened");
        return;
    }
    location_ = url;
    due_.push_back([this, url] { locationChanged(url); });
    HttpRequest request;
    request.url = url;
    request.maxReplyBytes = kMaxPage;
    request_ = http_.send(std::move(request), [this, url](const HttpResponse& r) { answered(url, r); });
}

void HttpWebView::answered(const std::string& url, const HttpResponse& response) {
    // Cleared first, since this request is finished and go() may store the id of the next one.
    request_ = 0;
    if (!response.transportOk()) return fail(url, response.error);
    if (response.status >= 300 && response.status < 400 && response.status != 304) {
        std::string next = resolve(url, response.header("location"));
        if (next.empty()) return fail(url, "redirect without a usable location");
        // With a cap of 10 the tenth redirect is still followed and the eleventh fails, carrying
        // the address that was not opened.
        if (++hops_ > maxHops_) return fail(next, "too many redirects");
        go(next);
        return;
    }
    if (response.status >= 400 || response.status < 200) return fail(url, "status " + std::to_string(response.status));
    // A client that followed redirects on its own tells where it ended.
    if (!response.finalUrl.empty() && response.finalUrl != url) {
        if (!isHttps(response.finalUrl)) return fail(response.finalUrl, "only https addresses are opened");
        location_ = response.finalUrl;
        due_.push_back([this, final = response.finalUrl] { locationChanged(final); });
    }
}

void HttpWebView::fail(const std::string& url, const std::string& why) {
    log::debug("webview", "load failed: " + why);
    due_.push_back([this, url, why] { loadFailed(url, why); });
}

void HttpWebView::dispose() {
    if (request_ != 0) http_.cancel(request_);
    request_ = 0;
    disposed_ = true;
    due_.clear();
    forgetListeners();
}

void HttpWebView::poll() {
    std::deque<std::function<void()>> now;
    // Taking the queue out first lets a listener call load() without changing the deque being
    // walked; what it adds waits for the next poll.
    now.swap(due_);
    for (auto& f : now) {
        if (disposed_) return;  // a listener closed the view
        f();
    }
}

}  // namespace platform
