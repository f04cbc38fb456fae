// LinkPolicy: which addresses the client may hand to the browser, and the command that
// opens one. Allowed: https:// and http:// addresses with a host, the store review link
// ("market://details?id=..."), and the App Store link that starts with the prefix of the
// setting `APP_STORE_BASE_URI`. Refused: every other scheme (file:, javascript:, data:, ...),
// addresses with control characters, spaces or any other character that a URL may not hold
// raw (double quotes, back-ticks, back-slashes, angle brackets, non-ASCII: callers
// percent-encode), and overlong ones. The single quote is one of the characters a URL may
// hold raw, so it passes. The address travels as one argument of an argument vector, never
// through a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings;

class LinkPolicy {
public:
    static constexpr std::size_t kMaxLength = 8192;

    explicit LinkPolicy(std::string appStorePrefix = {}) : appStorePrefix_(std::move(appStorePrefix)) {}
    static LinkPolicy fromSettings(const Settings& settings);

    bool allows(std::string_view url) const;
    // The argument vector that opens the address ({"xdg-open", url}); nothing when refused.
    std::optional<std::vector<std::string>> browserCommand(std::string_view url) const;

private:
    std::string appStorePrefix_;
};

}  // namespace platform
