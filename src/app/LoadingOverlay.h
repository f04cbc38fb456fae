// The scene's loading overlay service: `showLoading` puts the overlay (`loadingWINDOW`) on
// top of the scene at once; `hideLoading` queues the hide step on the deferred-call queue
// (two hides before the step runs are one), which removes the overlay and, the first time
// ever on this device, stores `firstEverRun` false. The back button stays above it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/LoadingWindow.h"
#include "platform/store/LocalStore.h"

namespace app {

class LoadingOverlay {
public:
    static constexpr std::string_view kHideStep = "hideLoadingFrame";

    struct Hooks {
        std::function<platform::DisplayObjectContainer*()> scene;  // the parent of the overlay
        std::function<platform::DisplayObjectPtr()> backButton;     // `uexit`, kept above it
        std::function<ScreenOffsets()> screen;                      // the root's fitting state
        std::function<void(std::string_view method)> queueStep;     // the deferred-call queue
        std::function<std::shared_ptr<platform::StoredObject>()> store;  // the local store, once open
    };

    // `loading` and `firstEverRun` are the scene's fields.
    LoadingOverlay(Hooks hooks, platform::DisplayObjectPtr& loading, bool& firstEverRun)
        : hooks_(std::move(hooks)), loading_(loading), firstEverRun_(firstEverRun) {}

    void showLoading();
    void hideLoading();
    // The queued hide step.
    void hideLoadingFrame();
    // The scene's layout step at the end of screen fitting: lays the shown overlay out again.
    void reArrangeItems();

    // `loading`: the overlay while it is shown (it may have been removed by another route).
    std::shared_ptr<LoadingWindow> loading() const { return std::dynamic_pointer_cast<LoadingWindow>(loading_); }
    bool shown() const;
    // The openers that take the overlay away at once, without the queue.
    void removeNow();

private:
    platform::DisplayObjectContainer* scene() const { return hooks_.scene ? hooks_.scene() : nullptr; }
    ScreenOffsets screen() const { return hooks_.screen ? hooks_.screen() : ScreenOffsets{}; }

    Hooks hooks_;
    platform::DisplayObjectPtr& loading_;
    bool& firstEverRun_;
};

}  // namespace app
