// Pictures by address: fetched over HTTPS through the HttpClient, decoded (JPEG and PNG
// only), and kept in a memory cache for the run. Loads of one address share one request;
// at most a few requests run at once and the rest wait their turn. Callbacks run on the
// application thread, never inside load(): network results come from the HTTP client's
// poll(), cached pictures and refusals from the loader's own poll().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/pictures/PictureDecoder.h"

namespace platform {

struct PictureResult {
    std::shared_ptr<const Image> image;  // set on success
    std::string error;                   // set on failure
    bool ok() const { return image != nullptr; }
};

class PictureLoader {
public:
    using Ticket = std::uint64_t;
    using Callback = std::function<void(const PictureResult&)>;

    virtual ~PictureLoader() = default;
    // Starts loading; `done` is called exactly once, later, unless the ticket is cancelled.
    virtual Ticket load(const std::string& url, Callback done) = 0;
    // Drops one load; its callback is never called. A request that no load waits for stops.
    virtual void cancel(Ticket ticket) = 0;
    // Delivers results that need no network. Never blocks.
    virtual void poll() = 0;
};

struct PictureLoaderOptions {
    std::size_t maxConcurrent = 4;
    std::size_t cacheBytes = 64u << 20;  // decoded pixels kept; least recently used go first
    int timeoutMs = 30000;
    PictureLimits limits;
};

class HttpPictureLoader final : public PictureLoader {
public:
    explicit HttpPictureLoader(HttpClient& http, PictureLoaderOptions options = {});
    ~HttpPictureLoader() override;

    Ticket load(const std::string& url, Callback done) override;
    void cancel(Ticket ticket) override;
    void poll() override;

    std::size_t running() const { return running_; }
    std::size_t cachedBytes() const { return cachedBytes_; }

private:
    struct Waiter {
        std::string url;
        Callback done;
        std::optional<PictureResult> ready;  // a result that poll() delivers
    };
    struct Fetch {
        std::vector<Ticket> waiters;
        HttpClient::Id request = 0;  // 0 while waiting for a free slot
    };
    using CacheList = std::list<std::pair<std::string, std::shared_ptr<const Image>>>;

    void startWaiting();
    void finished(const std::string& url, const HttpResponse& response);
    std::shared_ptr<const Image> cached(const std::string& url);
    void remember(const std::string& url, std::shared_ptr<const Image> image);
    void resolveLater(Ticket ticket, PictureResult result);

    HttpClient& http_;
    PictureLoaderOptions options_;
    Ticket nextTicket_ = 1;
    std::map<Ticket, Waiter> waiters_;
    std::map<std::string, Fetch> fetches_;
    std::deque<std::string> queue_;  // addresses waiting for a request slot, oldest first
    std::deque<Ticket> ready_;
    std::size_t running_ = 0;
    CacheList cache_;  // most recently used first
    std::map<std::string, CacheList::iterator> cacheIndex_;
    std::size_t cachedBytes_ = 0;
};

// For tests of the loader's callers: records loads; the test answers them.
class FakePictureLoader final : public PictureLoader {
public:
    struct Load {
        Ticket ticket;
        std::string url;
        Callback done;
    };

    Ticket load(const std::string& url, Callback done) override;
    void cancel(Ticket ticket) override;
    void poll() override {}

    const std::vector<Load>& open() const { return open_; }
    const std::vector<std::string>& requested() const { return requested_; }
    int cancelled() const { return cancelled_; }
    // Answers the oldest open load of the address; false when none is open.
    bool succeed(const std::string& url, Image image);
    bool fail(const std::string& url, std::string error = "HTTP status 404");

private:
    bool answer(const std::string& url, const PictureResult& result);

    std::vector<Load> open_;
    std::vector<std::string> requested_;
    Ticket nextTicket_ = 1;
    int cancelled_ = 0;
};

}  // namespace platform
