// A node that shows a picture (platform::Image) at its natural size, placed at 0, 0;
// scale it through the node's scale or width/height.
#pragma once

#include <memory>

#include "platform/Image.h"
#include "platform/display/DisplayObject.h"

namespace platform {

class Bitmap : public DisplayObject {
public:
    Bitmap() : DisplayObject(Kind::Bitmap) {}
    explicit Bitmap(std::shared_ptr<const Image> image, bool smoothing = true)
        : DisplayObject(Kind::Bitmap), image_(std::move(image)), smoothing_(smoothing) {}

    const std::shared_ptr<const Image>& image() const { return image_; }
    // Pictures never change once made, so the same picture again changes nothing.
    void setImage(std::shared_ptr<const Image> image) {
        if (image == image_) return;
        image_ = std::move(image);
        contentChanged();
    }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) {
        if (v == smoothing_) return;
        smoothing_ = v;
        contentChanged();
    }

    Rect contentBounds() const override {
        if (!image_ || image_->empty()) return Rect{};
        return Rect{0, 0, static_cast<double>(image_->width), static_cast<double>(image_->height)};
    }
    bool contentHit(Point p) const override { return contentBounds().contains(p.x, p.y); }

private:
    std::shared_ptr<const Image> image_;
    bool smoothing_ = true;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
