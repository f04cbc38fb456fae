// DeviceServices: what the client asks of the device besides drawing, sound and the network:
// the screen size, the full-screen service, the operating-system and maker texts, keep-awake,
// the exit request, network-change notices and opening links in the browser or the store.
// The desktop implementation is DesktopDeviceServices; tests use FakeDeviceServices.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

struct ScreenSize {
    int width = 0;   // pixels
    int height = 0;  // pixels
};

class DeviceServices {
public:
    using NetworkChangeHandler = std::function<void()>;

    virtual ~DeviceServices() = default;

    // The screen's size in pixels, as the runtime found it at start.
    virtual ScreenSize screenSize() const = 0;
    // The full-screen service is given the stage once at start (any display object; only a
    // weak reference is kept).
    virtual void setFullScreenStage(std::shared_ptr<void> stage) = 0;
    // E.g. "Linux 6.1".
    virtual std::string osVersion() const = 0;
    // The maker text: "desktop" here; the mobile builds report their maker (e.g. "Android").
    virtual std::string deviceMaker() const = 0;

    // Keeps the screen from blanking while on (a table is shown).
    virtual void setKeepAwake(bool on) = 0;
    virtual bool keepAwake() const = 0;

    // Asks the runtime to quit after the current frame; the runtime reads exitRequested().
    virtual void requestExit() = 0;
    virtual bool exitRequested() const = 0;

    // Called from poll() when the network changes (a default route comes, goes or moves).
    virtual void setNetworkChangeHandler(NetworkChangeHandler handler) = 0;

    // Opens an https or http address, or one of the store links, in the browser. Every
    // other address is refused (false), as is one with control characters.
    virtual bool openLink(const std::string& url) = 0;

    // Called from the frame loop; never blocks.
    virtual void poll() = 0;
};

}  // namespace platform
