// FakeDeviceServices: device services for tests. Records what was asked (links opened, keep-
// awake, exit, the stage) and lets the test raise a network change. Links pass the same
// policy as on the desktop, so refusals look the same to callers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/device/DeviceServices.h"
#include "platform/device/LinkPolicy.h"

namespace platform {

// Keeps device state in plain fields that a test sets and reads, without touching SDL, processes
// or the network. openLink() asks the link policy and files the address under opened or refused,
// in call order and with repeats, but starts nothing. A network change happens only through
// raiseNetworkChange(), which runs the stored handler before it returns and does nothing when none
// is set; poll() has no part in it. The stage is held weakly, so stage() returns null before one
// is given and after its owner lets it go, while stageGiven() counts every call, which lets a test
// check that the stage was handed over exactly once.
class FakeDeviceServices final : public DeviceServices {
public:
    explicit FakeDeviceServices(ScreenSize screen = {1088, 640}, std::string appStorePrefix = {})
        : screen_(screen), links_(std::move(appStorePrefix)) {}

    ScreenSize screenSize() const override { return screen_; }
    void setFullScreenStage(std::shared_ptr<void> stage) override {
        stage_ = stage;
        ++stageGiven_;
    }
    std::string osVersion() const override { return osVersion_; }
    std::string deviceMaker() const override { return maker_; }
    void setKeepAwake(bool on) override { keepAwake_ = on; }
    bool keepAwake() const override { return keepAwake_; }
    void requestExit() override { exitRequested_ = true; }
    bool exitRequested() const override { return exitRequested_; }
    void setNetworkChangeHandler(NetworkChangeHandler handler) override { onNetworkChange_ = std::move(handler); }
    bool openLink(const std::string& url) override {
        if (!links_.allows(url)) {
            refused_.push_back(url);
            return false;
        }
        opened_.push_back(url);
        return true;
    }
    void poll() override {}

    // Test controls.
    void setScreenSize(ScreenSize s) { screen_ = s; }
    void setOsVersion(std::string v) { osVersion_ = std::move(v); }
    void setDeviceMaker(std::string m) { maker_ = std::move(m); }
    void raiseNetworkChange() {
        if (onNetworkChange_) onNetworkChange_();
    }
    const std::vector<std::string>& openedLinks() const { return opened_; }
    const std::vector<std::string>& refusedLinks() const { return refused_; }
    std::shared_ptr<void> stage() const { return stage_.lock(); }
    int stageGiven() const { return stageGiven_; }

private:
    ScreenSize screen_;
    LinkPolicy links_;
    std::weak_ptr<void> stage_;
    int stageGiven_ = 0;
    std::string osVersion_ = "Linux 6.1";
    std::string maker_ = "desktop";
    bool keepAwake_ = false;
    bool exitRequested_ = false;
    NetworkChangeHandler onNetworkChange_;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace platform
