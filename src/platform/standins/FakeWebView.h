// For tests: a web view whose locations and load errors the test scripts; it records the
// addresses it was asked to load.
#pragma once

#include <vector>

#include "platform/standins/WebView.h"

namespace platform {

class FakeWebView final : public WebView {
public:
    void load(const std::string& url) override {
        loads.push_back(url);
        location_ = url;
    }
    std::string location() const override { return location_; }
    void dispose() override {
        disposed_ = true;
        forgetListeners();
    }
    bool disposed() const override { return disposed_; }
    void poll() override {}

    // The page moved on: the location changes and the listener hears of it.
    void navigate(const std::string& url) {
        location_ = url;
        locationChanged(url);
    }
    void failLoad(const std::string& url, const std::string& why = "load error") { loadFailed(url, why); }

    std::vector<std::string> loads;

private:
    std::string location_;
    bool disposed_ = false;
};

}  // namespace platform
