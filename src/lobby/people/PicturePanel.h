// The picture panel of the player card (and of the profile page): `loadPic` empties the
// holder `imageHolder` and loads the address; the picture that arrives is fitted into the
// 110 x 76 box, proportions kept and centred, and fades in from nothing by 0.05 every 100 ms.
// A picture that fails leaves the panel empty.
#pragma once

#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/pictures/PictureLoader.h"
#include "table/connection/TimerSlot.h"

namespace lobby {

// A bitmap of the picture fitted into the 110 x 76 box and placed in it.
platform::BitmapPtr fittedPicture(std::shared_ptr<const platform::Image> image);

class PicturePanel : public platform::Sprite {
public:
    static constexpr int kFadeStepMs = 100;
    static constexpr double kFadeStep = 0.05;

    // `pictures` may be null: no picture is fetched.
    static std::shared_ptr<PicturePanel> create(platform::TimerQueue& timers, platform::PictureLoader* pictures);
    ~PicturePanel() override;

    void loadPic(const std::string& url);

    platform::SpritePtr imageHolder;
    const platform::BitmapPtr& picture() const { return bitmap_; }

private:
    PicturePanel(platform::TimerQueue& timers, platform::PictureLoader* pictures) : pictures_(pictures), fade_(timers) {}
    void build();
    void loaded(const platform::PictureResult& result);
    void fadeStep();

    platform::PictureLoader* pictures_;
    platform::PictureLoader::Ticket ticket_ = 0;
    platform::BitmapPtr bitmap_;
    table::TimerSlot fade_;
};

}  // namespace lobby
