// Blocking HTTP(S) requests for end-to-end test code only (libcurl easy interface): the
// control interface of the test peer, and direct requests to its gateway. TLS is verified
// against the given CA file; with none, against the system's store.
#pragma once

#include <string>

namespace e2e {

struct BlockingRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    std::string caFile;
    long timeoutMs = 10000;
};

struct BlockingReply {
    long status = 0;     // 0 when no reply arrived
    std::string body;
    std::string error;   // empty when a reply arrived
};

BlockingReply blockingRequest(const BlockingRequest& request);
BlockingReply httpGet(const std::string& url, const std::string& caFile = {});
BlockingReply httpPost(const std::string& url, const std::string& body, const std::string& caFile = {},
                       const std::string& contentType = "application/x-www-form-urlencoded");

}  // namespace e2e
