/*
 * Each load becomes a waiter under its own ticket, and waiters for one url share a fetch. A new
 * fetch is queued, and startWaiting() turns queue entries into HTTP requests while slots are free.
 * When a reply comes, finished() decodes it, caches the image, passes the freed slot on and then
 * calls the waiters back. Cache hits and refused urls need no fetch and lie in ready_ until
 * poll(). The fake at the end holds loads in a list until a test answers them.
 */
#include "platform/pictures/PictureLoader.h"

#include <algorithm>

#include "platform/Log.h"

namespace platform {
namespace {

PictureResult failure(std::string why) {
    PictureResult r;
    r.error = std::move(why);
    return r;
}

std::size_t imageBytes(const Image& img) { return img.pixels.size() * sizeof(std::uint32_t); }

}  // namespace

HttpPictureLoader::HttpPictureLoader(HttpClient& http, PictureLoaderOptions options)
    : http_(http), options_(std::move(options)) {
    // With zero slots the loop in startWaiting() would never run and loads would wait forever.
    if (options_.maxConcurrent == 0) options_.maxConcurrent = 1;
}

HttpPictureLoader::~HttpPictureLoader() {
    // The completion given to send() captures this, so running requests are cancelled before the
    // object goes; a request of 0 was never sent.
    for (auto& [url, fetch] : fetches_)
        if (fetch.request != 0) http_.cancel(fetch.request);
}

PictureLoader::Ticket HttpPictureLoader::load(const std::string& url, Callback done) {
    Ticket ticket = nextTicket_++;
    waiters_[ticket] = Waiter{url, std::move(done), std::nullopt};
    // Pictures come from the image hosts over TLS only.
    if (url.rfind("https://", 0) != 0 || url.size() <= 8) {
        resolveLater(ticket, failure("not an https address"));
        return ticket;
    }
    if (auto image = cached(url)) {
        PictureResult hit;
        hit.image = std::move(image);
        resolveLater(ticket, std::move(hit));
        return ticket;
    }
    // An existing fetch is left as it is, so a later load of the same url joins its waiters and is
    // not queued again.
    auto [it, fresh] = fetches_.try_emplace(url);
    it->second.waiters.push_back(ticket);
    if (fresh) {
        queue_.push_back(url);
        startWaiting();
    }
    return ticket;
}

void HttpPictureLoader::cancel(Ticket ticket) {
    auto w = waiters_.find(ticket);
    if (w == waiters_.end()) return;
    // Copied, because the erase below destroys the waiter that owns the string.
    const std::string url = w->second.url;
    waiters_.erase(w);
    auto f = fetches_.find(url);
    if (f == fetches_.end()) return;
    auto& list = f->second.waiters;
    list.erase(std::remove(list.begin(), list.end(), ticket), list.end());
    if (!list.empty()) return;
    // Nobody waits for this address any more: free its slot (a queued one is skipped later).
    if (f->second.request != 0) {
        http_.cancel(f->second.request);
        --running_;
    }
    fetches_.erase(f);
    startWaiting();
}

void HttpPictureLoader::poll() {
    std::deque<Ticket> due;
    // Swapping the list out first leaves a result queued by a callback to the next poll(), so this
    // loop cannot feed itself.
    due.swap(ready_);
    for (Ticket t : due) {
        auto w = waiters_.find(t);
        if (w == waiters_.end() || !w->second.ready) continue;
        Callback done = std::move(w->second.done);
        PictureResult result = std::move(*w->second.ready);
        waiters_.erase(w);
        if (done) done(result);
    }
}

void HttpPictureLoader::resolveLater(Ticket ticket, PictureResult result) {
    waiters_[ticket].ready = std::move(result);
    ready_.push_back(ticket);
}

void HttpPictureLoader::startWaiting() {
    while (running_ < options_.maxConcurrent && !queue_.empty()) {
        std::string url = std::move(queue_.front());
        queue_.pop_front();
        auto f = fetches_.find(url);
        if (f == fetches_.end() || f->second.request != 0) continue;  // cancelled, or already running
        HttpRequest request;
        request.url = url;
        request.timeoutMs = options_.timeoutMs;
        request.maxReplyBytes = options_.limits.maxBytes;
        ++running_;
        // The id is stored before any completion can arrive: completions come from poll().
        f->second.request = http_.send(std::move(request), [this, url](const HttpResponse& r) { finished(url, r); });
    }
}

void HttpPictureLoader::finished(const std::string& url, const HttpResponse& response) {
    auto f = fetches_.find(url);
    // cancel() has already dropped the fetch and given back its slot, so running_ must not go down
    // a second time.
    if (f == fetches_.end()) return;
    std::vector<Ticket> tickets = std::move(f->second.waiters);
    fetches_.erase(f);
    --running_;

    PictureResult result;
    if (!response.transportOk()) {
        result = failure(response.error);
    } else if (!response.ok()) {
        result = failure("HTTP status " + std::to_string(response.status));
    } else {
        DecodedPicture decoded = decodePicture(response.body, options_.limits);
        if (decoded.ok()) {
            result.image = std::make_shared<const Image>(std::move(decoded.image));
            // Failures are not remembered: the next load of the url sends a new request.
            remember(url, result.image);
        } else {
            result = failure(decoded.error);
        }
    }
    if (!result.ok()) log::debug("pictures", "load failed: " + url + ": " + result.error);

    // Collect first: a callback may start or cancel loads.
    std::vector<Callback> callbacks;
    for (Ticket t : tickets) {
        auto w = waiters_.find(t);
        if (w == waiters_.end()) continue;
        callbacks.push_back(std::move(w->second.done));
        waiters_.erase(w);
    }
    // The freed slot goes to the oldest queued url before callbacks can add more loads.
    startWaiting();
    for (auto& cb : callbacks)
        if (cb) cb(result);
}

std::shared_ptr<const Image> HttpPictureLoader::cached(const std::string& url) {
    auto it = cacheIndex_.find(url);
    if (it == cacheIndex_.end()) return nullptr;
    // splice() moves the node without invalidating its iterator, so the index entry stays correct.
    cache_.splice(cache_.begin(), cache_, it->second);
    return it->second->second;
}

void HttpPictureLoader::remember(const std::string& url, std::shared_ptr<const Image> image) {
    const std::size_t size = imageBytes(*image);
    // An image over the whole budget would empty the cache and still not fit; its waiters get it
    // all the same.
    if (size > options_.cacheBytes) return;
    if (auto it = cacheIndex_.find(url); it != cacheIndex_.end()) {
        cachedBytes_ -= imageBytes(*it->second->second);
        cache_.erase(it->second);
        cacheIndex_.erase(it);
    }
    // With the default 64 MiB, a 4096 x 4096 image takes 4096 * 4096 * 4 bytes, exactly the
    // budget, and pushes out everything else. Eviction drops the cache's reference; callers
    // holding the image keep it alive.
    while (!cache_.empty() && cachedBytes_ + size > options_.cacheBytes) {
        cachedBytes_ -= imageBytes(*cache_.back().second);
        cacheIndex_.erase(cache_.back().first);
        cache_.pop_back();
    }
    cache_.emplace_front(url, std::move(image));
    cacheIndex_[url] = cache_.begin();
    cachedBytes_ += size;
}

PictureLoader::Ticket FakePictureLoader::load(const std::string& url, Callback done) {
    Ticket t = nextTicket_++;
    open_.push_back(Load{t, url, std::move(done)});
    requested_.push_back(url);
    return t;
}

void FakePictureLoader::cancel(Ticket ticket) {
    for (auto it = open_.begin(); it != open_.end(); ++it)
        if (it->ticket == ticket) {
            open_.erase(it);
            ++cancelled_;
            return;
        }
}

bool FakePictureLoader::answer(const std::string& url, const PictureResult& result) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->url != url) continue;
        // The callback is moved out and its entry erased before the call, since it may load or
        // cancel and so change open_. The loop returns right after, without touching the old
        // iterator.
        Callback cb = std::move(it->done);
        open_.erase(it);
        if (cb) cb(result);
        return true;
    }
    return false;
}

bool FakePictureLoader::succeed(const std::string& url, Image image) {
    PictureResult r;
    r.image = std::make_shared<const Image>(std::move(image));
    return answer(url, r);
}

bool FakePictureLoader::fail(const std::string& url, std::string error) { return answer(url, failure(std::move(error))); }

}  // namespace platform
