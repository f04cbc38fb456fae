// A web view over the scene: loads an address, reports each change of its location and
// each load error to listeners, keeps its placement (stage coordinates) and whether it is
// attached to the stage, and is closed by dispose(). Listeners hear from poll() only.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect&) const = default;
};

class WebView {
public:
    using LocationListener = std::function<void(const std::string& location)>;
    using ErrorListener = std::function<void(const std::string& failedLocation, const std::string& why)>;

    virtual ~WebView() = default;
    virtual void load(const std::string& url) = 0;
    virtual std::string location() const = 0;
    virtual void dispose() = 0;
    virtual bool disposed() const = 0;
    virtual void poll() = 0;

    void setViewport(ViewRect rect) { viewport_ = rect; }
    ViewRect viewport() const { return viewport_; }
    void attach() { attached_ = true; }
    void detach() { attached_ = false; }
    bool attached() const { return attached_ && !disposed(); }

    void setLocationListener(LocationListener l) { onLocation_ = std::move(l); }
    void setErrorListener(ErrorListener l) { onError_ = std::move(l); }

protected:
    void locationChanged(const std::string& location) {
        if (onLocation_) onLocation_(location);
    }
    void loadFailed(const std::string& location, const std::string& why) {
        if (onError_) onError_(location, why);
    }
    void forgetListeners() {
        onLocation_ = nullptr;
        onError_ = nullptr;
    }

private:
    ViewRect viewport_;
    bool attached_ = false;
    LocationListener onLocation_;
    ErrorListener onError_;
};

}  // namespace platform
