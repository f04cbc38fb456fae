// DesktopDeviceServices: the device services on a Linux desktop. Full screen is the window's
// business, so the stage is only kept; keep-awake switches the screen saver off while SDL
// video runs; links open through xdg-open; a network change is a change of the default
// routes, looked at every few seconds from poll().
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceServices.h"
#include "platform/device/LinkPolicy.h"

namespace platform {

class Clock;
class Settings;

class DesktopDeviceServices final : public DeviceServices {
public:
    static constexpr std::int64_t kNetworkCheckMs = 3000;

    DesktopDeviceServices(ScreenSize screen, const Settings& settings, const Clock& clock);

    ScreenSize screenSize() const override { return screen_; }
    void setFullScreenStage(std::shared_ptr<void> stage) override { stage_ = stage; }
    std::string osVersion() const override;
    std::string deviceMaker() const override { return "desktop"; }
    void setKeepAwake(bool on) override;
    bool keepAwake() const override { return keepAwake_; }
    void requestExit() override { exitRequested_ = true; }
    bool exitRequested() const override { return exitRequested_; }
    void setNetworkChangeHandler(NetworkChangeHandler handler) override { onNetworkChange_ = std::move(handler); }
    bool openLink(const std::string& url) override;
    void poll() override;

    // "Linux 6.1" from the kernel's name and release ("6.1.0-13-amd64").
    static std::string osVersionText(std::string_view sysname, std::string_view release);
    // The default routes of a /proc/net/route table as one comparable text ("" when none).
    static std::string defaultRoutes(std::string_view routeTable);

private:
    std::string readDefaultRoutes() const;

    ScreenSize screen_;
    LinkPolicy links_;
    const Clock& clock_;
    std::weak_ptr<void> stage_;
    bool keepAwake_ = false;
    bool exitRequested_ = false;
    NetworkChangeHandler onNetworkChange_;
    std::string routes_;
    std::int64_t nextNetworkCheckMs_ = 0;
    std::vector<pid_t> browsers_;  // started browser openers, reaped from poll()
};

}  // namespace platform
