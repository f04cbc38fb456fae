// The web view of the desktop: it follows a page's redirects over the HTTP client and
// reports every location on the way, ending on the page that answers. Only https addresses
// are loaded (anything else is a load error carrying that address), the number of hops is
// capped, and nothing of a page is run: its content is dropped.
#pragma once

#include <deque>
#include <functional>

#include "platform/net/HttpClient.h"
#include "platform/standins/WebView.h"

namespace platform {

class HttpWebView final : public WebView {
public:
    static constexpr int kDefaultMaxHops = 10;

    explicit HttpWebView(HttpClient& http, int maxHops = kDefaultMaxHops) : http_(http), maxHops_(maxHops) {}
    ~HttpWebView() override;

    void load(const std::string& url) override;
    std::string location() const override { return location_; }
    void dispose() override;
    bool disposed() const override { return disposed_; }
    void poll() override;

    // The address a Location header points to, seen from `base`; "" when it cannot be read.
    static std::string resolve(const std::string& base, const std::string& location);

private:
    void go(const std::string& url);
    void answered(const std::string& url, const HttpResponse& response);
    void fail(const std::string& url, const std::string& why);

    HttpClient& http_;
    int maxHops_;
    int hops_ = 0;
    HttpClient::Id request_ = 0;
    std::string location_;
    bool disposed_ = false;
    std::deque<std::function<void()>> due_;
};

}  // namespace platform
