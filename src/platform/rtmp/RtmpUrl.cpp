/*
 * Takes RTMP addresses apart, puts them together and applies port substitutions. parseRtmpUrl()
 * sets the scheme's default port first and lets a written port replace it, then splits the path
 * into application and instance. RtmpPortMap is separate: parsing does not consult it, so a caller
 * has to pass the parsed port through map() itself.
 */
#include "platform/rtmp/RtmpUrl.h"

#include <cctype>
#include <charconv>

#include "platform/Settings.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts 1 to 65535 with nothing before or after the digits: "80x", "-1" and "65536" are refused.
// The five-character cap keeps the number well inside an int. On failure port is left alone, so a
// caller's default survives.
bool parsePort(std::string_view text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

std::string RtmpUrl::toString() const {
    std::string out = tunnelled ? "rtmpt://" : "rtmp://";
    out += host;
    if (explicitPort) out += ":" + std::to_string(port);
    out += "/";
    out += appPath();
    return out;
}

std::string buildRtmpUrl(std::string_view scheme, std::string_view host, std::string_view portSuffix,
                         std::string_view path) {
    std::string out;
    out.reserve(scheme.size() + host.size() + portSuffix.size() + path.size());
    out += scheme;
    out += host;
    out += portSuffix;
    out += path;
    return out;
}

std::optional<RtmpUrl> parseRtmpUrl(std::string_view text) {
    RtmpUrl url;
    auto sep = text.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    std::string scheme = lower(text.substr(0, sep));
    if (scheme == "rtmp") {
        url.tunnelled = false;
        url.port = RtmpUrl::kDefaultPlainPort;
    } else if (scheme == "rtmpt") {
        url.tunnelled = true;
        url.port = RtmpUrl::kDefaultTunnelPort;
    } else {
        return std::nullopt;
    }
    std::string_view rest = text.substr(sep + 3);
    auto slash = rest.find('/');
    // With no slash the position is npos, and substr then takes everything that is left as the
    // authority.
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);

    if (!authority.empty() && authority.front() == '[') {  // [v6 literal]:port
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Stored without brackets: "[::1]:80" gives host "::1" and port 80.
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':' || !parsePort(after.substr(1), url.port)) return std::nullopt;
            url.explicitPort = true;
        }
    } else {
        // The last colon starts the port, so an IPv6 literal has to be written in brackets. A
        // colon with no digits after it makes the address invalid.
        auto colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            if (!parsePort(authority.substr(colon + 1), url.port)) return std::nullopt;
            url.explicitPort = true;
            authority = authority.substr(0, colon);
        }
        url.host = std::string(authority);
    }
    if (url.host.empty()) return std::nullopt;
    // Also catches a query or fragment that directly follows the host, and user information before
    // an "@".
    for (char c : url.host)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '?' || c == '#' || c == '@') return std::nullopt;

    // A query string or fragment is no part of the application name.
    auto cut = path.find_first_of("?#");
    if (cut != std::string_view::npos) path = path.substr(0, cut);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    // Trailing slashes are gone by now, so "app/" gives an app and an empty instance.
    auto split = path.find('/');
    url.app = std::string(path.substr(0, split));
    if (split != std::string_view::npos) url.instance = std::string(path.substr(split + 1));
    return url;
}

// An entry "rtmpPortMap.1935" with the value "19350" sends 1935 to 19350. Entries where either
// side is no valid port are passed over without an error.
RtmpPortMap RtmpPortMap::fromSettings(const Settings& settings) {
    RtmpPortMap map;
    constexpr std::string_view prefix = "rtmpPortMap.";
    for (const auto& [key, value] : settings.values()) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        int from = 0, to = 0;
        if (parsePort(std::string_view(key).substr(prefix.size()), from) && parsePort(value, to)) map.set(from, to);
    }
    return map;
}

// Applied once, not followed on: with 80 to 8080 and 8080 to 9000, map(80) gives 8080.
int RtmpPortMap::map(int port) const {
    auto it = map_.find(port);
    return it == map_.end() ? port : it->second;
}

}  // namespace platform
