/*
 * Shows one picture at a time in a framed box. `loadPic` drops the old picture, fade and request
 * and starts a new load; its answer reaches `loaded`, which places the bitmap and starts the timer
 * that calls `fadeStep` until the picture is opaque. `ticket_` is 0 while no request is pending.
 */
#include "lobby/people/PicturePanel.h"

#include <algorithm>

#include "app/ui/Theme.h"
#include "table/seats/PictureFit.h"

namespace lobby {

namespace theme = app::ui::theme;

platform::BitmapPtr fittedPicture(std::shared_ptr<const platform::Image> image) {
    // The size is read before `image` is moved into the bitmap; afterwards the pointer is empty.
    // The caller must pass a non-null image.
    const auto fit = table::seats::fitPicture(image->width, image->height);
    auto bitmap = std::make_shared<platform::Bitmap>(std::move(image), true);
    bitmap->setWidth(fit.width);
    bitmap->setHeight(fit.height);
    bitmap->setPosition(fit.x, fit.y);
    return bitmap;
}

std::shared_ptr<PicturePanel> PicturePanel::create(platform::TimerQueue& timers, platform::PictureLoader* pictures) {
    std::shared_ptr<PicturePanel> p(new PicturePanel(timers, pictures));
    p->build();
    return p;
}

PicturePanel::~PicturePanel() {
    // The loader is not owned, so it has to outlive the panel.
    if (pictures_ && ticket_) pictures_->cancel(ticket_);
}

void PicturePanel::build() {
    setName("upanel");
    auto& g = graphics();
    g.lineStyle(1, theme::kPanelRim);
    g.beginFill(0x000000, 0.35);
    g.drawRect(0, 0, table::seats::kPictureBoxWidth, table::seats::kPictureBoxHeight);
    g.endFill();
    imageHolder = std::make_shared<platform::Sprite>();
    imageHolder->setName("imageHolder");
    addChild(imageHolder);
}

void PicturePanel::loadPic(const std::string& url) {
    imageHolder->removeChildren();
    imageHolder->setAlpha(1);
    bitmap_.reset();
    fade_.stop();
    // Cancelling the earlier request keeps a late picture from replacing the one asked for now.
    if (pictures_ && ticket_) pictures_->cancel(ticket_);
    ticket_ = 0;
    if (!pictures_ || url.empty()) return;
    std::weak_ptr<PicturePanel> weak = std::static_pointer_cast<PicturePanel>(self());
    ticket_ = pictures_->load(url, [weak](const platform::PictureResult& r) {
        if (auto me = weak.lock()) me->loaded(r);
    });
}

void PicturePanel::loaded(const platform::PictureResult& result) {
    // The request is over whether it succeeded or not, so there is nothing left to cancel.
    ticket_ = 0;
    if (!result.ok() || result.image->empty()) return;
    imageHolder->removeChildren();
    imageHolder->setAlpha(0);
    bitmap_ = fittedPicture(result.image);
    imageHolder->addChild(bitmap_);
    std::weak_ptr<PicturePanel> weak = std::static_pointer_cast<PicturePanel>(self());
    fade_.every(kFadeStepMs, [weak] {
        if (auto me = weak.lock()) me->fadeStep();
    });
}

void PicturePanel::fadeStep() {
    // From 0, steps of 0.05 take about 20 ticks, roughly two seconds; the cap absorbs rounding
    // past 1.
    const double alpha = std::min(1.0, imageHolder->alpha() + kFadeStep);
    imageHolder->setAlpha(alpha);
    if (alpha >= 1) fade_.stop();
}

}  // namespace lobby
