/*
 * Drives HttpPictureLoader through a FakeHttpClient, so a reply arrives exactly when a test calls
 * respond(). Callbacks append to an Outcomes recorder, and the tests compare that list with the
 * client's open() and sent() requests. Results that need no reply, such as cached pictures, are
 * delivered by poll(), which the tests call themselves. The last test covers FakePictureLoader,
 * which is answered by address instead.
 */
#include "platform/pictures/PictureLoader.h"

#include <gtest/gtest.h>

#include "platform/support/TestPictures.h"

using platform::FakeHttpClient;
using platform::HttpPictureLoader;
using platform::PictureResult;

namespace {

// The callbacks from record() point back at this object, so it must neither move nor go away while
// one of them can still run. Results stay in order of arrival.
struct Outcomes {
    std::vector<PictureResult> results;
    platform::PictureLoader::Callback record() {
        return [this](const PictureResult& r) { results.push_back(r); };
    }
};

const std::string kUrl = "https://images.test/usr/gallery/a.jpg";

platform::HttpResponse reply(int status, std::string body) {
    platform::HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

}  // namespace

TEST(HttpPictureLoader, LoadsDecodesAndCachesByAddress) {
    FakeHttpClient http;
    HttpPictureLoader loader(http);
    Outcomes got;
    loader.load(kUrl, got.record());
    loader.load(kUrl, got.record());
    ASSERT_EQ(http.open().size(), 1u) << "loads of one address share one request";
    EXPECT_EQ(http.open()[0].request.method, "GET");
    // The request carries the decoder's own byte cap, so a body that decodePicture would refuse
    // for its size need not be fetched whole.
    EXPECT_EQ(http.open()[0].request.maxReplyBytes, platform::PictureLimits{}.maxBytes);
    EXPECT_TRUE(got.results.empty());

    http.respond(reply(200, testsupport::jpegOf(testsupport::gradient(20, 10))));
    // One reply answers both loads that were waiting for the address.
    ASSERT_EQ(got.results.size(), 2u);
    ASSERT_TRUE(got.results[0].ok()) << got.results[0].error;
    EXPECT_EQ(got.results[0].image->width, 20);
    EXPECT_EQ(got.results[0].image, got.results[1].image);
    EXPECT_GT(loader.cachedBytes(), 0u);

    // A cached picture needs no request, and still arrives from poll(), not inside load().
    loader.load(kUrl, got.record());
    // A callback from inside load() would run before the caller had its ticket.
    EXPECT_EQ(got.results.size(), 2u);
    EXPECT_EQ(http.sent().size(), 1u);
    loader.poll();
    ASSERT_EQ(got.results.size(), 3u);
    EXPECT_EQ(got.results[2].image, got.results[0].image);
}

TEST(HttpPictureLoader, ReportsEveryFailureAndRetriesIt) {
    struct Case {
        const char* what;
        platform::HttpResponse response;
        const char* errorPart;
    };
    platform::HttpResponse dropped;
    dropped.error = "connection reset";
    // The rows fail at different stages: the HTTP status, the transport, the picture signature,
    // and the data behind a good PNG signature.
    const Case cases[] = {
        {"missing", reply(404, "<html>not found</html>"), "404"},
        {"dropped", dropped, "connection reset"},
        {"not a picture", reply(200, "<html>welcome</html>"), "not a JPEG or PNG"},
        {"damaged", reply(200, std::string("\x89PNG\r\n\x1a\n", 8) + "broken"), "PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHttpClient http;
        HttpPictureLoader loader(http);
        Outcomes got;
        loader.load(kUrl, got.record());
        http.respond(c.response);
        ASSERT_EQ(got.results.size(), 1u);
        EXPECT_FALSE(got.results[0].ok());
        EXPECT_NE(got.results[0].error.find(c.errorPart), std::string::npos) << got.results[0].error;
        loader.load(kUrl, got.record());
        // The answered request has left open(), so the one counted here is new.
        EXPECT_EQ(http.open().size(), 1u) << "a failure is not cached: the next load asks again";
    }

    FakeHttpClient http;
    HttpPictureLoader loader(http);
    Outcomes got;
    for (const char* url : {"http://images.test/a.jpg", "file:///etc/passwd", "", "https://"}) loader.load(url, got.record());
    EXPECT_TRUE(http.sent().empty());
    // No request went out, so no reply will bring these errors; poll() runs before they are
    // counted.
    loader.poll();
    ASSERT_EQ(got.results.size(), 4u);
    for (const auto& r : got.results) EXPECT_NE(r.error.find("https"), std::string::npos);
}

TEST(HttpPictureLoader, CapsConcurrentRequestsAndFreesSlotsOnCancel) {
    FakeHttpClient http;
    platform::PictureLoaderOptions options;
    options.maxConcurrent = 2;
    HttpPictureLoader loader(http, options);
    Outcomes got;
    std::vector<platform::PictureLoader::Ticket> tickets;
    for (int i = 0; i < 5; ++i) tickets.push_back(loader.load(kUrl + std::to_string(i), got.record()));
    // With two slots, loads 0 and 1 run while 2, 3 and 4 wait in that order.
    ASSERT_EQ(http.open().size(), 2u);
    EXPECT_EQ(http.open()[0].request.url, kUrl + "0");

    loader.cancel(tickets[2]);  // queued: it never starts
    loader.cancel(tickets[0]);  // running: its request stops and the next waiting one starts
    ASSERT_EQ(http.open().size(), 2u);
    // Cancelling 2 left 3 and 4 waiting, so the slot given up by 0 went to 3.
    EXPECT_EQ(http.open()[0].request.url, kUrl + "1");
    EXPECT_EQ(http.open()[1].request.url, kUrl + "3");

    http.respond(reply(404, ""));
    // The answered request freed a slot, and 4, the last one waiting, took it.
    ASSERT_EQ(http.open().size(), 2u);
    EXPECT_EQ(http.open()[1].request.url, kUrl + "4");
    http.respond(reply(404, ""));
    http.respond(reply(404, ""));
    EXPECT_EQ(got.results.size(), 3u) << "cancelled loads get no callback";
    EXPECT_EQ(loader.running(), 0u);
    // Addresses 0, 1, 3 and 4 were requested; 2 was cancelled while still queued.
    EXPECT_EQ(http.sent().size(), 4u);

    // A loader that goes away takes its requests with it.
    {
        HttpPictureLoader shortLived(http, options);
        shortLived.load(kUrl + "9", got.record());
        EXPECT_EQ(http.open().size(), 1u);
    }
    EXPECT_TRUE(http.open().empty());
}

TEST(HttpPictureLoader, CacheKeepsToItsByteCap) {
    FakeHttpClient http;
    platform::PictureLoaderOptions options;
    options.cacheBytes = 2 * 10 * 10 * 4;  // two 10 x 10 pictures
    HttpPictureLoader loader(http, options);
    Outcomes got;
    const std::string jpeg = testsupport::jpegOf(testsupport::gradient(10, 10));
    for (int i = 0; i < 3; ++i) {
        loader.load(kUrl + std::to_string(i), got.record());
        http.respond(reply(200, jpeg));
    }
    // The cap counts decoded pixels at 400 bytes a picture: three would need 1200, so one was
    // dropped and 800 remain.
    EXPECT_EQ(loader.cachedBytes(), options.cacheBytes);
    loader.load(kUrl + "0", got.record());  // the least recently used went first
    EXPECT_EQ(http.open().size(), 1u);
    loader.load(kUrl + "2", got.record());
    // Still the single request for address 0, as address 2 came from the cache.
    EXPECT_EQ(http.open().size(), 1u);
}

TEST(FakePictureLoader, AnswersLoadsAsTheTestSays) {
    platform::FakePictureLoader loader;
    Outcomes got;
    loader.load("https://a/1.jpg", got.record());
    auto t = loader.load("https://a/2.jpg", got.record());
    loader.cancel(t);
    // A cancelled load is no longer waiting, so there is nothing to answer and succeed() returns
    // false.
    EXPECT_FALSE(loader.succeed("https://a/2.jpg", testsupport::gradient(2, 2)));
    EXPECT_TRUE(loader.succeed("https://a/1.jpg", testsupport::gradient(2, 2)));
    EXPECT_EQ(loader.cancelled(), 1);
    EXPECT_EQ(loader.requested().size(), 2u);
    // succeed() ran the callback itself; this fake needs no poll() here.
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_EQ(got.results[0].image->width, 2);
}
