#include "platform/device/LinkPolicy.h"

#include <cctype>

#include "platform/Settings.h"

namespace platform {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A web address needs a host right after the "//".
bool webAddress(std::string_view url, std::string_view scheme) {
    if (!startsWithNoCase(url, scheme)) return false;
    std::string_view rest = url.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#' &&
           rest.front() != '@' && rest.front() != ':';
}

}  // namespace

LinkPolicy LinkPolicy::fromSettings(const Settings& settings) {
    return LinkPolicy(settings.get("APP_STORE_BASE_URI"));
}

bool LinkPolicy::allows(std::string_view url) const {
    if (url.empty() || url.size() > kMaxLength) return false;
    // Only the characters a URL may hold raw (RFC 3986); anything else must come
    // percent-encoded. That keeps double quotes, back-ticks and back-slashes away from the
    // opener script; the single quote is among the raw characters and passes, which is safe
    // because the address is one argument of an argument vector.
    static constexpr std::string_view punctuation = "-._~:/?#[]@!$&'()*+,;=%";
    for (char c : url) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && punctuation.find(c) == std::string_view::npos) return false;
    }
    if (webAddress(url, "https://") || webAddress(url, "http://")) return true;
    constexpr std::string_view market = "market://details?id=";
    if (url.starts_with(market) && url.size() > market.size()) return true;
    if (!appStorePrefix_.empty() && url.starts_with(appStorePrefix_) && url.size() > appStorePrefix_.size())
        return true;
    return false;
}

std::optional<std::vector<std::string>> LinkPolicy::browserCommand(std::string_view url) const {
    if (!allows(url)) return std::nullopt;
    return std::vector<std::string>{"xdg-open", std::string(url)};
}

}  // namespace platform
