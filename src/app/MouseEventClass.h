// `mouseEventClass`: the root's registry of mouse-up handlers (`mouseEvent`). A window
// registers a button (the pressed object), an owner and a method name; a pointer release
// over that button, or over a direct child of it, calls the owner's method by name. Entries
// whose button or owner is gone or off the stage are dropped as the walk meets them, so a
// window that closes leaves nothing behind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class MouseEventClass : public platform::Sprite, public platform::NamedMethods {
public:
    struct Registration {
        std::weak_ptr<platform::DisplayObject> pressed;
        std::weak_ptr<platform::DisplayObject> owner;
        std::string method;
    };
    // The status trace (`logStatus`): gets the number of registrations on every release.
    using Trace = std::function<void(const std::string&)>;

    MouseEventClass() { setName("mouseEvent"); }
    ~MouseEventClass() override;

    void setTrace(Trace trace) { trace_ = std::move(trace); }

    // Listens for pointer down, up and click on `listenOn` (the root: its parent when null).
    // Down and click do nothing; up runs the walk.
    void initIt(platform::DisplayObject* listenOn = nullptr);
    // The owner must answer to named methods (a window); one that does not is never called.
    void registerMouseUp(const platform::DisplayObjectPtr& pressed, const platform::DisplayObjectPtr& owner,
                         std::string method);
    // Removes the first live entry with that button and method (the owner is not compared).
    void removeMouseUp(const platform::DisplayObjectPtr& pressed, const platform::DisplayObjectPtr& owner,
                       std::string_view method);
    // The pointer-up handler: the first live entry whose button is the target or the
    // target's parent wins; at most one method runs per release.
    void onMouseUp(platform::Event& event);

    const std::vector<Registration>& registrations() const { return list_; }

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    static bool live(const Registration& r);
    void stopListening();

    std::vector<Registration> list_;
    Trace trace_;
    std::weak_ptr<platform::DisplayObject> listenOn_;
    std::vector<platform::ListenerId> listeners_;
};

}  // namespace app
