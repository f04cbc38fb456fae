/*
 * Checks a web view that loads pages over an HTTP client by following redirects, with no script
 * run, and its scripted double. load() sends a request, each faked redirect leads to the next one,
 * and the addresses and errors wait for poll(). Only https addresses are followed, up to a limit
 * of hops; a refused one goes to the error listener. dispose() ends it: the open request is
 * cancelled and later loads do nothing.
 */
#include "platform/standins/HttpWebView.h"

#include <gtest/gtest.h>

#include "platform/standins/FakeWebView.h"

using namespace platform;

namespace {
HttpResponse redirect(const std::string& to, int status = 302) {
    HttpResponse r;
    r.status = status;
    r.headers.emplace_back("location", to);
    return r;
}

struct ViewRig {
    // http comes before view, which is built on it and must not outlive it.
    FakeHttpClient http;
    HttpWebView view{http};
    std::vector<std::string> locations;
    std::vector<std::pair<std::string, std::string>> errors;

    ViewRig() {
        view.setLocationListener([this](const std::string& l) { locations.push_back(l); });
        view.setErrorListener([this](const std::string& l, const std::string& why) { errors.emplace_back(l, why); });
    }
    std::string lastRequestUrl() const { return http.sent().empty() ? "" : http.sent().back().url; }
};
}  // namespace

TEST(HttpWebView, FollowsTheRedirectChainReportingEachLocation) {
    ViewRig rig;
    const std::string first = "https://media.test/php/facebookNew.php?clientId=42&lang=en";
    rig.view.load(first);
    ASSERT_EQ(rig.lastRequestUrl(), first);
    EXPECT_EQ(rig.http.sent().back().method, "GET");
    // The three answers use three forms of address: a full one, a path on the current host and one
    // that takes only the scheme from the current page. The statuses 302, 303 and 307 are followed
    // alike.
    rig.http.respond(redirect("https://social.test/login?next=%2Fdialog"));
    rig.http.respond(redirect("/dialog/oauth?app=1", 303));
    rig.http.respond(redirect("//media.test/php/Complet.php?cod=AB12C&x=1", 307));
    HttpResponse page;
    page.status = 200;
    page.body = "<html><script>location='https://evil.test/'</script></html>";
    rig.http.respond(page);
    EXPECT_TRUE(rig.locations.empty()) << "listeners hear from poll()";
    rig.view.poll();
    EXPECT_EQ(rig.locations, (std::vector<std::string>{first, "https://social.test/login?next=%2Fdialog",
                                                       "https://social.test/dialog/oauth?app=1",
                                                       "https://media.test/php/Complet.php?cod=AB12C&x=1"}));
    EXPECT_EQ(rig.view.location(), rig.locations.back());
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(rig.http.pending(), 0u) << "the page's script never ran";
}

TEST(HttpWebView, RefusesWhatIsNotHttpsAndReportsTheAddress) {
    struct Case {
        const char* name;
        std::string redirectTo;  // empty: the first address itself is refused
        std::string failed;
    };
    const Case cases[] = {
        {"plain http first", "", "http://media.test/php/facebookNew.php"},
        {"redirect to http", "http://media.test/login", "http://media.test/login"},
        {"redirect to an app scheme", "localsocial://authorize?x=1", "localsocial://authorize?x=1"},
        {"redirect to a script", "javascript:alert(1)", "javascript:alert(1)"},
        {"redirect with a header break", "https://a.test/\r\nSet-Cookie: x", "https://media.test/start"},
    };
    for (const auto& c : cases) {
        ViewRig rig;
        rig.view.load(c.redirectTo.empty() ? c.failed : "https://media.test/start");
        if (!c.redirectTo.empty()) rig.http.respond(redirect(c.redirectTo));
        rig.view.poll();
        EXPECT_EQ(rig.http.sent().size(), c.redirectTo.empty() ? 0u : 1u) << c.name;
        ASSERT_EQ(rig.errors.size(), 1u) << c.name;
        EXPECT_EQ(rig.errors[0].first, c.failed) << c.name;
        EXPECT_EQ(rig.http.pending(), 0u) << c.name;
    }
}

TEST(HttpWebView, CapsTheNumberOfHopsAndReportsFailedPages) {
    ViewRig rig;
    rig.view.load("https://loop.test/0");
    // Offers one redirect more than the limit, and stops once no request is pending, since the
    // view has then given up.
    for (int i = 1; i <= HttpWebView::kDefaultMaxHops + 1 && rig.http.pending(); ++i)
        rig.http.respond(redirect("https://loop.test/" + std::to_string(i)));
    rig.view.poll();
    // The first load is not a hop: with a limit of 3, four requests would go out, and the redirect
    // answering the fourth would be the error.
    EXPECT_EQ(rig.http.sent().size(), static_cast<std::size_t>(HttpWebView::kDefaultMaxHops) + 1);
    ASSERT_EQ(rig.errors.size(), 1u);
    EXPECT_EQ(rig.errors[0].second, "too many redirects");

    ViewRig missing;
    missing.view.load("https://media.test/gone");
    missing.http.respondBody(404, "");
    missing.view.poll();
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].first, "https://media.test/gone");
}

TEST(HttpWebView, ResolvesRelativeLocations) {
    // The base has a port, a folder, a query and a fragment so that the cases show what survives:
    // ?r=2 keeps the path, next.php keeps the folder /a/b/, /root?z keeps just the scheme, host
    // and port. An empty result means the location cannot be used.
    const std::string base = "https://h.test:8443/a/b/page.php?q=1#top";
    struct Case {
        std::string location, expected;
    };
    for (const Case& c : {Case{"https://x.test/y", "https://x.test/y"}, Case{"/root?z", "https://h.test:8443/root?z"},
                          Case{"next.php", "https://h.test:8443/a/b/next.php"}, Case{"?r=2", "https://h.test:8443/a/b/page.php?r=2"},
                          Case{"//cdn.test/p", "https://cdn.test/p"}, Case{"", ""}, Case{"a\nb", ""}})
        EXPECT_EQ(HttpWebView::resolve(base, c.location), c.expected) << c.location;
    // A base with no path still needs a slash between host and page.
    EXPECT_EQ(HttpWebView::resolve("https://h.test", "p"), "https://h.test/p");
}

TEST(HttpWebView, KeepsItsPlacementAndFallsSilentWhenDisposed) {
    ViewRig rig;
    rig.view.setViewport({108.8, 45.7, 870.4, 548.6});
    EXPECT_EQ(rig.view.viewport(), (ViewRect{108.8, 45.7, 870.4, 548.6}));
    rig.view.load("https://media.test/start");
    EXPECT_FALSE(rig.view.attached());
    rig.view.attach();
    EXPECT_TRUE(rig.view.attached());
    rig.view.dispose();
    EXPECT_EQ(rig.http.pending(), 0u) << "the request was cancelled";
    rig.view.poll();
    // The first address was waiting for poll() when dispose() came, so pending reports are dropped
    // along with the request.
    EXPECT_TRUE(rig.locations.empty());
    EXPECT_FALSE(rig.view.attached());
    rig.view.load("https://media.test/again");
    EXPECT_EQ(rig.http.sent().size(), 1u) << "a disposed view loads nothing";
}

TEST(FakeWebView, ScriptsLocationsAndErrors) {
    FakeWebView view;
    std::vector<std::string> seen;
    view.setLocationListener([&](const std::string& l) { seen.push_back(l); });
    std::string failed;
    view.setErrorListener([&](const std::string& l, const std::string&) { failed = l; });
    view.load("https://media.test/start");
    // navigate() and failLoad() reach the listeners at once, with no poll(), while load() records
    // the address and reports no location.
    view.navigate("https://social.test/login");
    view.failLoad("localsocial://back");
    EXPECT_EQ(view.loads, std::vector<std::string>{"https://media.test/start"});
    EXPECT_EQ(seen, std::vector<std::string>{"https://social.test/login"});
    EXPECT_EQ(view.location(), "https://social.test/login");
    EXPECT_EQ(failed, "localsocial://back");
    view.dispose();
    view.navigate("https://media.test/Complet?cod=12345");
    EXPECT_EQ(seen.size(), 1u);
}
