// The row view `prietenul` of the people lists: five text lines (`t`, `t2`, `p`, `p2`, `nn`),
// the picture box `imageHolder` (110 x 76) and, on inbox rows with unread messages, the
// new-messages badge at the row's right end. `loadPic` fetches the player's small picture,
// fits it into the box and shows it; one tick of 100 ms later the row tells its list that it
// has settled, so the list draws it into one picture. A picture that fails leaves the box
// empty and the row live.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lobby/people/PersonEntries.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/pictures/PictureLoader.h"
#include "table/connection/TimerSlot.h"

namespace lobby {

class PeopleRow : public platform::Sprite {
public:
    static constexpr double kWidth = 466;
    static constexpr double kHeight = 86;
    static constexpr int kSettleMs = 100;

    // `pictures` may be null: no picture is fetched.
    static std::shared_ptr<PeopleRow> create(platform::TimerQueue& timers, platform::PictureLoader* pictures,
                                             const people::RowTexts& texts);
    ~PeopleRow() override;

    void loadPic(const std::string& url);
    void addNewMessagesSign();
    // Called once the picture has shown for a tick.
    void onSettled(std::function<void()> settled) { settled_ = std::move(settled); }

    platform::TextFieldPtr t, t2, p, p2, nn;
    platform::SpritePtr imageHolder, newMessagesSign;
    const platform::BitmapPtr& picture() const { return bitmap_; }

private:
    PeopleRow(platform::TimerQueue& timers, platform::PictureLoader* pictures) : pictures_(pictures), settle_(timers) {}
    void build(const people::RowTexts& texts);
    void loaded(const platform::PictureResult& result);

    platform::PictureLoader* pictures_;
    platform::PictureLoader::Ticket ticket_ = 0;
    platform::BitmapPtr bitmap_;
    table::TimerSlot settle_;
    std::function<void()> settled_;
};
using PeopleRowPtr = std::shared_ptr<PeopleRow>;

}  // namespace lobby
