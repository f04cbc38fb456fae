// The HTTP client interface: requests go out without blocking and complete from poll(),
// which the frame loop calls; callbacks run on the application thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // https:// (http:// only where a caller allows it explicitly)
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;     // for POST bodies
    std::string body;
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;                    // whole exchange
    std::size_t maxReplyBytes = 8u << 20;     // a longer reply fails with an error
};

struct HttpResponse {
    int status = 0;      // HTTP status; 0 when no reply arrived
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string error;   // empty when a reply arrived (whatever its status); else why not
    std::string finalUrl;

    bool transportOk() const { return error.empty(); }
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    std::string header(const std::string& lowerName) const {
        for (const auto& [k, v] : headers)
            if (k == lowerName) return v;
        return {};
    }
};

class HttpClient {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    // Starts a request; `done` is called exactly once from a later poll(), unless cancelled.
    virtual Id send(HttpRequest request, Callback done) = 0;
    // Drops a request; its callback is never called.
    virtual void cancel(Id id) = 0;
    // Moves transfers on and delivers completions. Never blocks.
    virtual void poll() = 0;
    virtual std::size_t pending() const = 0;
};

// For tests: records requests; the test answers them.
class FakeHttpClient final : public HttpClient {
public:
    struct Pending {
        Id id;
        HttpRequest request;
        Callback done;
    };

    Id send(HttpRequest request, Callback done) override {
        Id id = nextId_++;
        requests_.push_back(Pending{id, std::move(request), std::move(done)});
        sent_.push_back(requests_.back().request);
        return id;
    }
    void cancel(Id id) override {
        for (auto it = requests_.begin(); it != requests_.end(); ++it)
            if (it->id == id) {
                requests_.erase(it);
                return;
            }
    }
    void poll() override {}
    std::size_t pending() const override { return requests_.size(); }

    // Requests not yet answered, oldest first, and every request ever sent.
    const std::vector<Pending>& open() const { return requests_; }
    const std::vector<HttpRequest>& sent() const { return sent_; }

    // Answers the oldest open request (or the one with this id).
    bool respond(HttpResponse response, Id id = 0) {
        for (auto it = requests_.begin(); it != requests_.end(); ++it) {
            if (id != 0 && it->id != id) continue;
            Callback cb = std::move(it->done);
            requests_.erase(it);
            if (cb) cb(response);
            return true;
        }
        return false;
    }
    bool respondBody(int status, std::string body) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        return respond(std::move(r));
    }
    bool fail(std::string error) {
        HttpResponse r;
        r.error = std::move(error);
        return respond(std::move(r));
    }

private:
    std::vector<Pending> requests_;
    std::vector<HttpRequest> sent_;
    Id nextId_ = 1;
};

}  // namespace platform
