/*
 * Performs one HTTP request to its end on the calling thread and returns status, body and error
 * text together. httpGet and httpPost only fill in a BlockingRequest, leaving the timeout at its
 * default, and blockingRequest does the work with a libcurl handle of its own for each call.
 */
#include "e2e/support/BlockingHttp.h"

#include <curl/curl.h>

#include <mutex>

namespace e2e {
namespace {

// 64 << 20 is 67,108,864 bytes, or 64 MiB.
constexpr std::size_t kMaxReply = 64u << 20;

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    std::size_t n = size * count;
    // libcurl takes a count other than the one it delivered as a write error, so the caller gets
    // an error text along with the part of the body already collected.
    if (out->size() + n > kMaxReply) return 0;  // aborts the transfer
    out->append(data, n);
    return n;
}

}  // namespace

BlockingReply blockingRequest(const BlockingRequest& request) {
    // The global set-up must run once before the first handle is made, even if several threads
    // make requests.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    BlockingReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "curl_easy_init failed";
        return reply;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the text, so request.body must stay unchanged
        // until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        // With the size given, a body containing zero bytes is sent whole.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    CURLcode rc = curl_easy_perform(curl);
    // An HTTP error such as 404 also lands here, with its status and body, because only failed
    // transfers set `error`.
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        reply.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    }
    // The list must live through the transfer. For a GET it is still null, which this call
    // accepts.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

BlockingReply httpGet(const std::string& url, const std::string& caFile) {
    BlockingRequest r;
    r.url = url;
    r.caFile = caFile;
    return blockingRequest(r);
}

BlockingReply httpPost(const std::string& url, const std::string& body, const std::string& caFile,
                       const std::string& contentType) {
    BlockingRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.caFile = caFile;
    r.contentType = contentType;
    return blockingRequest(r);
}

}  // namespace e2e
