// `upanelcopy_162`: the picture panel of the profile page (and of the player card): a 110 x 76
// box that loads one picture by address, fits it in keeping its proportions, centred where it
// falls short, smoothed, and fades it in from transparent by 0.05 every 100 ms. A picture that
// fails to load leaves the panel empty, and nothing is reported.
#pragma once

#include <memory>
#include <string>

#include "platform/Timers.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/pictures/PictureLoader.h"
#include "table/connection/TimerSlot.h"

namespace lobby {

class PicturePanel : public platform::Sprite {
public:
    static constexpr int kFadeStepMs = 100;
    static constexpr double kFadeStep = 0.05;

    // `pictures` may be null: nothing is then fetched.
    static std::shared_ptr<PicturePanel> create(platform::TimerQueue& timers, platform::PictureLoader* pictures);
    ~PicturePanel() override;

    // Empties the panel and loads the picture; a load still running is dropped.
    void loadPic(const std::string& url);

    // Holds the picture; its opacity is the fade.
    platform::SpritePtr imageHolder;
    // The picture as drawn, for tests: null until one has arrived.
    const platform::BitmapPtr& picture() const { return bitmap_; }

private:
    PicturePanel(platform::TimerQueue& timers, platform::PictureLoader* pictures)
        : pictures_(pictures), fade_(timers) {}
    void build();
    void loaded(const platform::PictureResult& result);
    void fadeStep();
    void cancelLoad();

    platform::PictureLoader* pictures_;
    platform::PictureLoader::Ticket ticket_ = 0;
    platform::BitmapPtr bitmap_;
    table::TimerSlot fade_;
};

}  // namespace lobby
