// `upanel2`: one seat of the table screen: the player's picture (loaded with a 3 s guard,
// retried while it fails, faded in and fitted into its 110 x 76 box), name and chips, the
// ready mark, the trophy stamp, the table and account ids of the player seated, and the
// short-lived overlays of the hand and the chat (time bar, action label, winner glow, chat
// bubble, emoticon; at most one of each).
#pragma once

#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/pictures/PictureLoader.h"
#include "table/seats/PictureFit.h"
#include "table/seats/SeatOverlayViews.h"
#include "table/connection/TimerSlot.h"

namespace app {
class WindowKit;
}

namespace table::seats {

class SeatPanel : public platform::Sprite {
public:
    static constexpr double kWidth = 120;
    static constexpr double kHeight = 112;
    static constexpr double kEmptyId = -10;
    static constexpr int kGuardMs = 3000;
    static constexpr int kFadeStepMs = 100;

    // `pictures` may be null: no picture is then fetched.
    static std::shared_ptr<SeatPanel> create(app::WindowKit& kit, platform::PictureLoader* pictures);
    ~SeatPanel() override;

    void loadPic(std::string url);
    void addTime(double seconds);
    void addAction(const std::string& text);
    void addWinner();
    void addTXT(const std::string& text);
    void addEmoticon(int index);
    void addStamp(int n);
    void removeStamp();

    // The shown name and chips text (plain text: a name is never markup).
    void showName(const std::string& name) { uname->setText(name); }
    const std::string& shownName() const { return uname->text(); }
    void setChipsText(const std::string& text) { credits->setText(text); }

    platform::TextFieldPtr uname, credits;
    platform::SpritePtr readyface, imageHolder, stamp;
    double uid = kEmptyId;        // the table id of the player seated
    double accountId = kEmptyId;  // his account id (thrown items name players by it)
    double imgWidth = kPictureBoxWidth, imgHeight = kPictureBoxHeight;
    std::shared_ptr<TimeBar> timeBar;
    std::shared_ptr<ActionBar> actionBar;
    std::shared_ptr<WinnerOver> winnerOverMovie;
    std::shared_ptr<ChatBubble> chat;
    std::shared_ptr<EmoClip> emo;
    bool oktoLoad = true;
    std::string theThumb, lastThumb;
    bool imageLoaded = false;

    // The picture as it is drawn, for tests: null until one has loaded.
    const platform::BitmapPtr& picture() const { return bitmap_; }

private:
    SeatPanel(app::WindowKit& kit, platform::PictureLoader* pictures);
    void build();
    void guardCheck();
    void startLoad(std::string url);
    void loaded(const platform::PictureResult& result);
    void fadeStep();
    void fit();
    // The bubble and the emoticon stay above the panel's other parts.
    void keepTalkOnTop();
    void cancelLoad();

    app::WindowKit& kit_;
    platform::TimerQueue& timers_;
    platform::PictureLoader* pictures_;
    platform::PictureLoader::Ticket ticket_ = 0;
    platform::SpritePtr box_;  // the container the picture loads into
    platform::BitmapPtr bitmap_;
    TimerSlot guard_, fade_;
};
using SeatPanelPtr = std::shared_ptr<SeatPanel>;

}  // namespace table::seats
