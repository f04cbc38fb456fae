/*
 * Keeps a list of button, owner and method name, and turns a pointer release on the listened node
 * into one call by name on the owner. initIt attaches the listeners, registerMouseUp and
 * removeMouseUp edit the list, and onMouseUp walks it from the front. The entries hold weak
 * pointers, so the registry keeps no window alive; dead entries are erased during the walks for
 * removal and release.
 */
#include "app/MouseEventClass.h"

#include "platform/Log.h"
#include "platform/display/Event.h"

namespace app {

namespace events = platform::events;

MouseEventClass::~MouseEventClass() { stopListening(); }

void MouseEventClass::stopListening() {
    if (auto on = listenOn_.lock())
        for (auto id : listeners_) on->removeEventListener(id);
    listeners_.clear();
    listenOn_.reset();
}

void MouseEventClass::initIt(platform::DisplayObject* listenOn) {
    platform::DisplayObjectPtr on = listenOn ? listenOn->self() : platform::DisplayObjectPtr(parent());
    if (!on) {
        platform::log::warning("mouseEvent", "initIt without a root to listen on");
        return;
    }
    // A second initIt first drops the listeners of the earlier one, otherwise one release would
    // run the walk twice.
    stopListening();
    listenOn_ = on;
    listeners_.push_back(on->addEventListener(events::kMouseDown, [](platform::Event&) {}));
    listeners_.push_back(on->addEventListener(events::kClick, [](platform::Event&) {}));
    // The registry dies before the root at the end of a run: hold it weakly.
    std::weak_ptr<DisplayObject> weakSelf = self();
    listeners_.push_back(on->addEventListener(events::kMouseUp, [weakSelf](platform::Event& e) {
        if (auto me = weakSelf.lock()) static_cast<MouseEventClass&>(*me).onMouseUp(e);
    }));
}

bool MouseEventClass::live(const Registration& r) {
    auto pressed = r.pressed.lock();
    auto owner = r.owner.lock();
    return pressed && owner && pressed->onStage() && owner->onStage();
}

void MouseEventClass::registerMouseUp(const platform::DisplayObjectPtr& pressed, const platform::DisplayObjectPtr& owner,
                                      std::string method) {
    if (!pressed || !owner) return;
    // Registering the same button and method again moves the entry to the end of the list. As the
    // owner is not compared, a new owner replaces the old one.
    removeMouseUp(pressed, owner, method);
    list_.push_back(Registration{pressed, owner, std::move(method)});
}

void MouseEventClass::removeMouseUp(const platform::DisplayObjectPtr& pressed, const platform::DisplayObjectPtr&,
                                    std::string_view method) {
    for (std::size_t i = 0; i < list_.size();) {
        if (!live(list_[i])) {
            // The index stays where it is after an erase, because the next entry has moved into
            // this place.
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (list_[i].pressed.lock() == pressed && list_[i].method == method) {
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        ++i;
    }
}

void MouseEventClass::onMouseUp(platform::Event& event) {
    if (trace_) trace_("mouseUp registrations: " + std::to_string(list_.size()));
    platform::DisplayObject* target = event.target.get();
    // A release often lands on a child, such as a label inside the button, so the parent is
    // compared as well. Deeper descendants do not match.
    platform::DisplayObject* targetParent = target ? target->parentRaw() : nullptr;
    for (std::size_t i = 0; i < list_.size();) {
        if (!live(list_[i])) {
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        auto pressed = list_[i].pressed.lock();
        if (target && (pressed.get() == target || pressed.get() == targetParent)) {
            auto owner = list_[i].owner.lock();
            std::string method = list_[i].method;  // the call may change the list
            if (auto* named = dynamic_cast<platform::NamedMethods*>(owner.get())) {
                // The method takes the event, which the windows ignore.
                named->invoke(method, platform::Value{});
            }
            // The first match ends the walk even if its owner has no named methods, and entries
            // behind it are not pruned on this release.
            return;
        }
        ++i;
    }
}

bool MouseEventClass::invoke(std::string_view name, const platform::Value&) {
    if (name == "initIt") {
        initIt();
        return true;
    }
    platform::reportUnknownMethod("mouseEventClass", name);
    return false;
}

}  // namespace app
