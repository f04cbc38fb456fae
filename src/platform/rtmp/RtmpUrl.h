// RTMP addresses as the client builds them: scheme ("rtmp://" or "rtmpt://") + host + port
// suffix ("" or ":80") + path, parsed back into scheme, host, port, application and instance.
// The port map stands other ports in for the standard ones (1935 and 80), so a local peer
// and the tests can listen where they are allowed to.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Settings;

struct RtmpUrl {
    bool tunnelled = false;  // rtmpt:// (HTTP tunnel) instead of rtmp:// (plain TCP)
    std::string host;
    int port = 1935;          // the port written in the URL, or the scheme's default
    bool explicitPort = false;
    std::string app;          // first path segment, e.g. "holdemv2"
    std::string instance;     // the rest of the path, e.g. "c2m15" ("" when none)

    // "holdemv2/c2m15": what the connect command names as its application.
    std::string appPath() const { return instance.empty() ? app : app + "/" + instance; }
    // The address in its canonical form (scheme, host, port when explicit, path).
    std::string toString() const;

    static constexpr int kDefaultPlainPort = 1935;
    static constexpr int kDefaultTunnelPort = 80;
};

// The client's way of writing a server address: scheme + host + suffix + path.
std::string buildRtmpUrl(std::string_view scheme, std::string_view host, std::string_view portSuffix,
                         std::string_view path);

// Scheme must be rtmp or rtmpt (any case); the host must not be empty; a port must be 1-65535.
std::optional<RtmpUrl> parseRtmpUrl(std::string_view text);

// Port substitutions read from the settings keys `rtmpPortMap.<port>`.
class RtmpPortMap {
public:
    RtmpPortMap() = default;
    static RtmpPortMap fromSettings(const Settings& settings);

    void set(int from, int to) { map_[from] = to; }
    // The port to dial for a port named in a URL (unchanged when not mapped).
    int map(int port) const;

private:
    std::map<int, int> map_;
};

}  // namespace platform
