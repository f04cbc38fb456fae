/*
 * Runs each HTTP request as a libcurl easy handle inside one shared multi handle. send() checks a
 * request and either starts a transfer, kept in active_, or queues a refusal in finished_. poll()
 * drives the transfers, during which onHeader and onBody fill the response or abort it, then moves
 * those that are done to finished_ and calls the callbacks from there. Success, failure and
 * refusal therefore reach the caller the same way, and send() itself never calls back.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {

// libcurl holds raw pointers to this object (private pointer, error buffer, both callback
// arguments) and to the request body. It must keep its address until its easy handle is cleaned
// up, which is why it lives behind a unique_ptr.
struct CurlHttpClient::Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Callback done;
    HttpResponse response;
    // Summed over every response of the transfer, redirects included; a new status line does not
    // reset it.
    std::size_t headerBytes = 0;
    int lastStatus = 0;         // of the response whose headers are arriving
    bool tooLarge = false;
    bool crossOrigin = false;   // a redirect of a request with a body to another origin
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

constexpr const char* kComponent = "http";

// curl_global_init must run once before other libcurl use; call_once keeps that true when several
// clients are constructed, even on different threads.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Scheme, host and port of an address, `location` resolved against `base` when given.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

// libcurl allocates the part, so it is copied and then freed with curl_free. Lower case makes the
// later comparison of schemes and hosts ignore case.
bool urlPart(CURLU* url, CURLUPart which, unsigned flags, std::string& out) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text) return false;
    out = text;
    curl_free(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return true;
}

// Setting the base first makes libcurl resolve a relative `location` against it: with a base on
// port 8443, "/z" yields port 8443. CURLU_DEFAULT_PORT fills in a port that is not written, so an
// https address with ":443" and one without it compare equal. An address that cannot be parsed
// gives no origin.
std::optional<Origin> originOf(const std::string& location, const std::string& base = {}) {
    CURLU* url = curl_url();
    if (!url) return std::nullopt;
    Origin o;
    bool ok = (base.empty() || curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK) &&
              curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
              urlPart(url, CURLUPART_SCHEME, 0, o.scheme) && urlPart(url, CURLUPART_HOST, 0, o.host) &&
              urlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT, o.port);
    curl_url_cleanup(url);
    if (!ok) return std::nullopt;
    return o;
}

bool isFollowedRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The body of a request (a password, for one) goes to its own origin only: a redirect that
// would carry it, or the request it turns into, elsewhere stops the transfer.
bool leavesTheOrigin(CurlHttpClient::Transfer& t, std::string_view location) {
    // A Location header matters only with a status that libcurl follows; on a 201, for example, it
    // is plain information and passes.
    if (t.request.method != "POST" || !isFollowedRedirect(t.lastStatus)) return false;
    // Every hop so far stayed on the request's origin, so the current address stands for it.
    char* current = nullptr;
    // The string belongs to the easy handle and must not be freed here.
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    return !CurlHttpClient::sameOrigin(current ? current : t.request.url, std::string(location));
}

// The length 3 is given explicitly because the set holds a NUL, which would otherwise end the
// literal after two characters.
bool hasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Returning anything but `n` makes libcurl end the transfer with a write error. The size is tested
// before appending, so the body never exceeds the cap: with a cap of 1000 and 900 bytes held, a
// chunk of 200 is dropped whole and sets tooLarge.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(user);
    std::size_t n = size * count;
    if (t->response.body.size() + n > t->request.maxReplyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

// libcurl calls this once per complete header line, status lines and the closing blank line
// included. Headers are measured against the same cap as the body, but counted apart from it.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(user);
    std::size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > t->request.maxReplyBytes) {
        t->tooLarge = true;
        return 0;
    }
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        t->response.headers.clear();  // a new response: after a redirect or a 100 Continue
        std::size_t space = line.find(' ');
        // In "HTTP/1.1 302 Found" the space is at index 8, so the three characters from index 9
        // give 302. A line without a space gives 0, which counts as no redirect.
        t->lastStatus = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        return n;
    }
    auto colon = line.find(':');
    // The blank line that ends the headers also lands here; returning `n` lets the transfer go on.
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string name(line.substr(0, colon));
    // Names are stored in lower case, which the "location" test below relies on, as must code that
    // looks a header up.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    // The line still carries its CR and LF, which must be gone before the value is parsed as an
    // address.
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' ||
                              value.back() == '\t'))
        value.remove_suffix(1);
    if (name == "location" && leavesTheOrigin(*t, value)) {
        t->crossOrigin = true;
        return 0;  // aborts the transfer before the redirect is followed
    }
    t->response.headers.emplace_back(std::move(name), std::string(value));
    return n;
}

// finish() must have set the response status before this runs. The two flags are looked at before
// the code because an abort from a callback arrives as a write error, which would otherwise read
// as a general transfer failure.
std::string describe(CURLcode code, const CurlHttpClient::Transfer& t) {
    std::string detail = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "reply too large";
    if (t.crossOrigin) return "redirect refused (a request with a body stays on its origin)";
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return "timed out: " + detail;
        case CURLE_PEER_FAILED_VERIFICATION: return "TLS verification failed: " + detail;
        case CURLE_SSL_CACERT_BADFILE: return "CA file unusable: " + detail;
        case CURLE_SSL_CONNECT_ERROR: return "TLS handshake failed: " + detail;
        case CURLE_COULDNT_RESOLVE_HOST: return "host not found: " + detail;
        case CURLE_COULDNT_CONNECT: return "could not connect: " + detail;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return "connection lost: " + detail;
        case CURLE_TOO_MANY_REDIRECTS: return "too many redirects: " + detail;
        // The status tells the two cases apart: after a 302 it was the redirect target that had a
        // forbidden scheme, while without a 3xx it was the request's own address.
        case CURLE_UNSUPPORTED_PROTOCOL:
            if (t.response.status >= 300 && t.response.status < 400)
                return "redirect refused (only https is followed): " + detail;
            return "refused address: " + detail;
        default: return "transfer failed: " + detail;
    }
}

}  // namespace

// An address that cannot be parsed on either side counts as another origin, so a malformed
// Location stops a POST.
bool CurlHttpClient::sameOrigin(const std::string& url, const std::string& location) {
    auto from = originOf(url);
    auto to = originOf(location, url);
    return from && to && *from == *to;
}

CurlHttpClient::Options CurlHttpClient::optionsFrom(const Settings& settings) {
    Options o;
    o.caFile = settings.getPath("caFile");
    return o;
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

// Without a multi handle the object stays usable: send() queues a failure for each request and
// poll() still delivers it.
CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {
    globalInit();
    multi_ = curl_multi_init();
    if (!multi_) log::error(kComponent, "cannot create the transfer set; every request will fail");
}

// The easy handles leave the multi handle before it is destroyed. Callbacks still waiting are
// dropped without being called.
CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, t] : active_) releaseHandle(*t);
    active_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The order matters: the easy handle leaves the multi handle, then is cleaned up, and only then is
// the header list freed, because libcurl uses that list without copying it. Nulling both pointers
// makes a second call do nothing.
void CurlHttpClient::releaseHandle(Transfer& t) {
    if (t.easy) {
        if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
}

// A request refused before it started still completes from a later poll(), like any other.
HttpClient::Id CurlHttpClient::queueFailure(Id id, std::string error, Callback done) {
    log::warning(kComponent, "request " + std::to_string(id) + " refused: " + error);
    HttpResponse r;
    r.error = std::move(error);
    // The serial places the refusal behind everything already queued; one made inside a callback
    // waits for the next poll().
    finished_.push_back(Finished{id, nextSerial_++, std::move(r), std::move(done)});
    return id;
}

// An id is used up even by a refused request, so the caller can match the failure to it. All
// checks on the request come before it is moved into the transfer.
HttpClient::Id CurlHttpClient::send(HttpRequest request, Callback done) {
    Id id = nextId_++;
    if (request.method != "GET" && request.method != "POST")
        return queueFailure(id, "unsupported method " + request.method, std::move(done));
    bool https = startsWithNoCase(request.url, "https://");
    bool http = startsWithNoCase(request.url, "http://");
    if (!https && !(http && options_.allowPlainHttp))
        return queueFailure(id, "refused address: only https:// is allowed", std::move(done));
    // Each header is later joined as "name: value". A line break in either part would start
    // another header line, and a colon in the name would shift where the value begins.
    for (const auto& [name, value] : request.headers)
        if (hasLineBreakOrNul(name) || hasLineBreakOrNul(value) || name.find(':') != std::string::npos)
            return queueFailure(id, "bad request header " + name, std::move(done));
    if (hasLineBreakOrNul(request.contentType))
        return queueFailure(id, "bad content type", std::move(done));
    if (!multi_) return queueFailure(id, "HTTP client unavailable", std::move(done));

    auto t = std::make_unique<Transfer>();
    t->id = id;
    // The request moves into the transfer before any option is set, since the body pointer given
    // to libcurl below must refer to the final copy.
    t->request = std::move(request);
    t->done = std::move(done);
    t->easy = curl_easy_init();
    if (!t->easy) return queueFailure(id, "out of transfer handles", std::move(t->done));

    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    // poll() gets back from a finished easy handle to its transfer through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, options_.allowPlainHttp ? "http,https" : "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects have their own list, so they stay on https even when allowPlainHttp admits an http
    // request address.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_PROXY, options_.proxy.c_str());  // "" also ignores *_proxy variables
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // To libcurl a 0 means its default connect time-out here and no limit at all for the total
    // below. Raising 0 and negative values to 1 ms keeps both limits in force.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, r.connectTimeoutMs)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, r.timeoutMs)));
    // This ends a transfer early when the server announces too large a size; onBody catches
    // replies that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (r.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());  // the transfer owns the body
        // With an explicit size the body may contain NUL bytes; otherwise libcurl would measure it
        // with strlen.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    curl_slist* list = curl_slist_append(nullptr, "Expect:");  // no 100-continue round trip
    if (list && !r.contentType.empty()) {
        std::string h = "Content-Type: " + r.contentType;
        list = curl_slist_append(list, h.c_str());
    }
    for (const auto& [name, value] : r.headers) {
        if (!list) break;
        std::string h = name + ": " + value;
        list = curl_slist_append(list, h.c_str());
    }
    t->headers = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);

    // The callback is taken out first because the transfer is destroyed on return, while the
    // failure still has to be reported.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        Callback cb = std::move(t->done);
        releaseHandle(*t);
        return queueFailure(id, "cannot start the transfer", std::move(cb));
    }
    // Moving the unique_ptr leaves the transfer where it is, so the pointers libcurl holds stay
    // valid.
    active_.emplace(id, std::move(t));
    return id;
}

// A request is in active_ or in finished_, not in both. Cancelling drops its callback uncalled; an
// unknown or already delivered id is ignored.
void CurlHttpClient::cancel(Id id) {
    auto it = active_.find(id);
    if (it != active_.end()) {
        releaseHandle(*it->second);
        active_.erase(it);
        return;
    }
    auto f = std::find_if(finished_.begin(), finished_.end(), [id](const Finished& x) { return x.id == id; });
    if (f != finished_.end()) finished_.erase(f);
}

// Must run before releaseHandle(), as it reads from the easy handle. Status stays 0 when no
// response arrived. An HTTP error such as 404 is a completed transfer here, so `error` stays empty
// and the caller must look at the status. On a real failure the partial body is discarded.
void CurlHttpClient::finish(Transfer& t, int code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
    char* url = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) t.response.finalUrl = url;
    if (code != CURLE_OK) {
        t.response.error = describe(static_cast<CURLcode>(code), t);
        t.response.body.clear();
        log::warning(kComponent, "request " + std::to_string(t.id) + " failed: " + t.response.error);
    }
}

void CurlHttpClient::poll() {
    if (multi_ && !active_.empty()) {
        auto* multi = static_cast<CURLM*>(multi_);
        int running = 0;
        // Does only the work possible right now and returns without waiting for the network.
        CURLMcode rc = curl_multi_perform(multi, &running);
        if (rc != CURLM_OK) log::warning(kComponent, std::string("transfers stalled: ") + curl_multi_strerror(rc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            if (!raw) continue;
            auto it = active_.find(raw->id);
            if (it == active_.end()) continue;
            // Taken out of the map before the erase, which would otherwise destroy the transfer
            // still needed below.
            std::unique_ptr<Transfer> t = std::move(it->second);
            active_.erase(it);
            finish(*t, result);
            releaseHandle(*t);  // after this the message is gone; `result` was copied above
            finished_.push_back(Finished{t->id, nextSerial_++, std::move(t->response), std::move(t->done)});
        }
    }
    // Deliver what was finished before this point; callbacks may send or cancel freely, and
    // what they start completes in a later poll().
    const std::uint64_t limit = nextSerial_;
    // Serials rise along the queue, so the front is the oldest. With 3 and 4 queued the limit is
    // 5; a send() refused inside a callback gets 5 and ends the loop instead of prolonging it.
    while (!finished_.empty() && finished_.front().serial < limit) {
        // The entry leaves the queue before its callback runs, so a callback that calls send() or
        // cancel() can change the queue without touching `f`.
        Finished f = std::move(finished_.front());
        finished_.pop_front();
        if (f.done) f.done(f.response);
    }
}

// Completions not yet delivered count too; a request whose callback is running no longer does.
std::size_t CurlHttpClient::pending() const { return active_.size() + finished_.size(); }

}  // namespace platform
