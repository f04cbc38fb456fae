#include "app/windows/LoadingOverlay.h"

#include "app/Scene.h"

namespace app {

bool LoadingOverlay::shown() const { return loading_ && loading_->parentRaw() == &kit_.scene(); }

void LoadingOverlay::showLoading() {
    Scene& s = kit_.scene();
    if (!shown()) {
        auto window = LoadingWindow::create(kit_);
        loading_.set(window);
        s.addChild(window);
        window->reArrangeItems(kit_.screen());
    }
    loading_->setVisible(true);
    s.addChild(loading_.get());  // to the top
    kit_.raiseExitButton();
}

void LoadingOverlay::hideLoading() { kit_.addthread(kit_.scene().self(), std::string(kHideStep)); }

void LoadingOverlay::removeNow() {
    if (shown()) loading_->removeFromParent();
    loading_.clear();
}

void LoadingOverlay::hideLoadingFrame() {
    removeNow();
    // The flag falls on the first hide step ever, whether or not an overlay was shown.
    if (!firstEverRun_) return;
    firstEverRun_ = false;
    kit_.writeKey("firstEverRun", false);
}

void LoadingOverlay::reArrangeItems() {
    if (shown()) loading_->reArrangeItems(kit_.screen());
}

}  // namespace app
