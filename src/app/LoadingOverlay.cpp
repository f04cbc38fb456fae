/*
 * Shows and removes the loading overlay through the scene's own loading_ and firstEverRun_ fields,
 * which it holds by reference. Showing happens at once, while hiding passes through the queue by
 * name and ends in hideLoadingFrame. A hook that is not set makes its step do nothing or fall back
 * to a default.
 */
#include "app/LoadingOverlay.h"

#include "platform/Log.h"

namespace app {

bool LoadingOverlay::shown() const {
    platform::DisplayObjectContainer* s = scene();
    return loading_ && s && loading_->parentRaw() == s;
}

void LoadingOverlay::showLoading() {
    platform::DisplayObjectContainer* s = scene();
    if (!s) return;
    // An overlay taken off the scene by another route is replaced by a new one, not put back.
    if (!loading_ || loading_->parentRaw() != s) {
        auto window = LoadingWindow::create();
        loading_ = window;
        s->addChild(window);
        window->reArrangeItems(screen());
    }
    loading_->setVisible(true);
    s->addChild(loading_);  // to the top
    if (hooks_.backButton) {
        // Added after the overlay, so that the button ends up above it and can still be pressed.
        if (platform::DisplayObjectPtr back = hooks_.backButton(); back && back->parentRaw() == s) s->addChild(back);
    }
}

void LoadingOverlay::hideLoading() {
    if (hooks_.queueStep) hooks_.queueStep(kHideStep);
}

void LoadingOverlay::removeNow() {
    if (shown()) loading_->removeFromParent();
    loading_.reset();
}

void LoadingOverlay::hideLoadingFrame() {
    removeNow();
    // The flag falls on the first hide step ever, whether or not an overlay was shown.
    if (!firstEverRun_) return;
    firstEverRun_ = false;
    auto store = hooks_.store ? hooks_.store() : nullptr;
    if (!store) return;
    store->data.set("firstEverRun", false);
    if (platform::FlushResult r = store->flush(); !r) platform::log::warning("scene", "store flush failed: " + r.error);
}

void LoadingOverlay::reArrangeItems() {
    if (auto window = loading(); window && shown()) window->reArrangeItems(screen());
}

}  // namespace app
