// The scene's loading overlay service: `showLoading` puts the overlay (`loadingWINDOW`) on
// top of the scene at once; `hideLoading` queues the hide step on the deferred-call queue
// (two hides before the step runs are one), which removes the overlay and, the first time
// ever on this device, stores `firstEverRun` false. The back button stays above it.
#pragma once

#include <string_view>

#include "app/windows/LoadingWindow.h"
#include "app/windows/WindowTable.h"

namespace app {

class WindowKit;

class LoadingOverlay {
public:
    static constexpr std::string_view kHideStep = "hideLoadingFrame";

    // `loading` and `firstEverRun` are the scene's fields.
    LoadingOverlay(WindowKit& kit, WindowSlot<LoadingWindow>& loading, bool& firstEverRun)
        : kit_(kit), loading_(loading), firstEverRun_(firstEverRun) {}

    void showLoading();
    void hideLoading();
    // The queued hide step.
    void hideLoadingFrame();
    // The scene's layout step at the end of screen fitting: lays the shown overlay out again.
    void reArrangeItems();

    // `loading`: the overlay while it is shown (it may have been removed by another route).
    std::shared_ptr<LoadingWindow> loading() const { return loading_.get(); }
    bool shown() const;
    // The openers that take the overlay away at once, without the queue.
    void removeNow();

private:
    WindowKit& kit_;
    WindowSlot<LoadingWindow>& loading_;
    bool& firstEverRun_;
};

}  // namespace app
