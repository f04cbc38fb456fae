// The push and advert diagnostics log `infoReclama`: a short text in the local store that
// every advert and push step appends to ("@" + time stamp + "#" + entry) and that the first
// start-up request of a run uploads. It keeps only its newest kMaxBytes, cut at an entry
// boundary, so it neither grows without bound nor is uploaded ever larger.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/store/LocalStore.h"

namespace services {

// Drops the oldest entries (each begins with "@") until the text fits in `maxBytes`.
std::string capDiagnostics(std::string text, std::size_t maxBytes);

class AdDiagnostics {
public:
    static constexpr const char* kKey = "infoReclama";
    static constexpr std::size_t kMaxBytes = 8192;

    AdDiagnostics(std::shared_ptr<platform::StoredObject> store, const platform::Clock& clock)
        : store_(std::move(store)), clock_(clock) {}

    // The key becomes "#init@" + time stamp; flush.
    void initInfoReclama();
    // Appends "@" + time stamp + "#" + text; flush. The time stamp is the scene's
    // (month/day h:m:s in local time, without leading zeros).
    void addInfoReclama(std::string_view text);
    std::string text() const;

private:
    void write(std::string text);

    std::shared_ptr<platform::StoredObject> store_;
    const platform::Clock& clock_;
};

}  // namespace services
