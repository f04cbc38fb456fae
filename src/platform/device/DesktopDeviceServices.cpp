/*
 * Serves device requests through SDL, child processes and the kernel's route table. openLink()
 * starts the opener and returns without waiting; poll() later collects its exit status. The
 * constructor takes the first reading of the default routes, and poll() compares a new reading
 * with it once per interval and calls the handler when they differ. Both jobs depend on poll()
 * being called regularly: without it, ended openers stay as zombies and network changes go
 * unnoticed.
 */
#include "platform/device/DesktopDeviceServices.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"

// posix_spawnp takes the environment as an argument; the opener needs the session's variables to
// reach the desktop.
extern char** environ;

namespace platform {
namespace {
constexpr const char* kComponent = "device";
}

DesktopDeviceServices::DesktopDeviceServices(ScreenSize screen, const Settings& settings, const Clock& clock)
    : screen_(screen), links_(LinkPolicy::fromSettings(settings)), clock_(clock) {
    // The starting point for poll(): without it the first check would report existing routes as a
    // change.
    routes_ = readDefaultRoutes();
    nextNetworkCheckMs_ = clock_.nowMs() + kNetworkCheckMs;
}

std::string DesktopDeviceServices::osVersionText(std::string_view sysname, std::string_view release) {
    // Keep "major.minor" of the release.
    std::size_t end = 0;
    // The second dot ends the version, as does any character that is neither digit nor dot:
    // "6.1.0-13-amd64" stops at index 3 and gives "6.1", "6-rc1" gives "6".
    int dots = 0;
    while (end < release.size()) {
        char c = release[end];
        if (c == '.' && ++dots == 2) break;
        if (c != '.' && (c < '0' || c > '9')) break;
        ++end;
    }
    std::string version(release.substr(0, end));
    while (!version.empty() && version.back() == '.') version.pop_back();
    std::string text(sysname.empty() ? "Linux" : sysname);
    if (!version.empty()) text += " " + version;
    return text;
}

std::string DesktopDeviceServices::osVersion() const {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return osVersionText(u.sysname, u.release);
}

void DesktopDeviceServices::setKeepAwake(bool on) {
    // Stored before the video check, so keepAwake() returns what was asked even without a screen.
    keepAwake_ = on;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // headless: the flag is all there is
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool DesktopDeviceServices::openLink(const std::string& url) {
    auto command = links_.browserCommand(url);
    if (!command) {
        log::warning(kComponent, "refused to open a link that is not a web or store address");
        return false;
    }
    // The pointers lead into the strings of `command`, which must stay unchanged until the spawn
    // call returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : *command) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno, and looks the program up in PATH.
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc == ENOENT) {
        log::warning(kComponent, "no link opener (xdg-open, of xdg-utils) is installed: the link is not opened");
        return false;
    }
    if (rc != 0) {
        log::warning(kComponent, std::string("cannot start the browser opener: ") + std::strerror(rc));
        return false;
    }
    // Success means only that the opener has started. Whether it found a browser shows in its exit
    // status, which poll() reads.
    browsers_.push_back(pid);
    return true;
}

std::string DesktopDeviceServices::defaultRoutes(std::string_view table) {
    // Columns: Iface Destination Gateway Flags ...; a default route has destination 00000000.
    std::vector<std::string> found;
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway;
        // Lines with fewer than three columns are skipped.
        if (!(fields >> iface >> destination >> gateway)) continue;
        if (destination == "00000000") found.push_back(iface + "/" + gateway);
    }
    // Sorted so that the same routes listed in another order compare equal and do not count as a
    // change.
    std::sort(found.begin(), found.end());
    std::string out;
    for (const auto& f : found) out += f + ";";
    return out;
}

std::string DesktopDeviceServices::readDefaultRoutes() const {
    std::ifstream file("/proc/net/route");
    // An unreadable table counts as having no default route.
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return defaultRoutes(text.str());
}

void DesktopDeviceServices::poll() {
    browsers_.erase(std::remove_if(browsers_.begin(), browsers_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       // WNOHANG keeps the frame loop from waiting: the result is
                                       // 0 while the opener runs, and it stays in the list.
                                       pid_t r = waitpid(pid, &status, WNOHANG);
                                       if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
                                           log::warning(kComponent, "no browser opened the link (the link opener "
                                                                    "ended with status " +
                                                                        std::to_string(WEXITSTATUS(status)) + ")");
                                       // ECHILD means there is no such child left to wait for, so
                                       // the entry is dropped instead of being asked about on
                                       // every poll.
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    browsers_.end());

    std::int64_t now = clock_.nowMs();
    if (now < nextNetworkCheckMs_) return;
    // Counted from now, not from the time that was due, so a long pause leads to one check and not
    // to a burst of them.
    nextNetworkCheckMs_ = now + kNetworkCheckMs;
    std::string routes = readDefaultRoutes();
    if (routes == routes_) return;
    // Replaced before the handler runs, so each change is reported once.
    routes_ = std::move(routes);
    log::info(kComponent, "network changed");
    if (onNetworkChange_) onNetworkChange_();
}

}  // namespace platform
