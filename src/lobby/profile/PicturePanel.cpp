/*
 * Shows one picture at a time in a framed box. loadPic empties the panel and asks the loader,
 * loaded puts the fitted picture in fully transparent and starts the timer, and fadeStep raises
 * the opacity until it stops that timer. Both callbacks hold the panel weakly, so neither a load
 * nor a fade keeps a closed panel alive.
 */
#include "lobby/profile/PicturePanel.h"

#include <algorithm>

#include "app/ui/Theme.h"
#include "table/seats/PictureFit.h"

namespace lobby {

namespace theme = app::ui::theme;
using table::seats::kPictureBoxHeight;
using table::seats::kPictureBoxWidth;

std::shared_ptr<PicturePanel> PicturePanel::create(platform::TimerQueue& timers, platform::PictureLoader* pictures) {
    std::shared_ptr<PicturePanel> p(new PicturePanel(timers, pictures));
    p->build();
    return p;
}

PicturePanel::~PicturePanel() { cancelLoad(); }

void PicturePanel::build() {
    setName("upanel");
    setMouseChildren(false);
    auto& g = graphics();
    g.lineStyle(1, theme::kPanelRim);
    g.beginFill(0x000000, 0.35);
    g.drawRect(0, 0, kPictureBoxWidth, kPictureBoxHeight);
    g.endFill();
    g.clearLineStyle();
    imageHolder = std::make_shared<platform::Sprite>();
    imageHolder->setName("imageHolder");
    addChild(imageHolder);
}

void PicturePanel::loadPic(const std::string& url) {
    cancelLoad();
    // A fade still running would go on changing the holder's opacity after its picture is gone.
    fade_.stop();
    imageHolder->removeChildren();
    bitmap_.reset();
    imageHolder->setAlpha(1);
    if (!pictures_ || url.empty()) return;
    std::weak_ptr<PicturePanel> weak = std::static_pointer_cast<PicturePanel>(self());
    ticket_ = pictures_->load(url, [weak](const platform::PictureResult& r) {
        if (auto me = weak.lock()) me->loaded(r);
    });
}

void PicturePanel::cancelLoad() {
    if (pictures_ && ticket_) pictures_->cancel(ticket_);
    // 0 stands for no load, so a further call, such as the destructor's, cancels nothing.
    ticket_ = 0;
}

void PicturePanel::loaded(const platform::PictureResult& result) {
    ticket_ = 0;
    // ok() is tested first, and the image is only dereferenced after it.
    if (!result.ok() || result.image->empty()) return;
    imageHolder->removeChildren();
    imageHolder->setAlpha(0);
    bitmap_ = table::seats::fittedBitmap(result.image);
    imageHolder->addChild(bitmap_);
    std::weak_ptr<PicturePanel> weak = std::static_pointer_cast<PicturePanel>(self());
    fade_.every(kFadeStepMs, [weak] {
        if (auto me = weak.lock()) me->fadeStep();
    });
}

void PicturePanel::fadeStep() {
    // Twenty steps reach 1; the sum of the steps may fall a hair short of it.
    const double alpha = imageHolder->alpha() + kFadeStep;
    // The tolerance lets the twentieth step, about 2 seconds in, count as the end and sets exactly
    // 1, which the stop test below relies on.
    imageHolder->setAlpha(alpha >= 1 - 1e-9 ? 1 : alpha);
    if (imageHolder->alpha() >= 1) fade_.stop();
}

}  // namespace lobby
