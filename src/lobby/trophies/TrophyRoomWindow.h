// The trophy room `trophyRoom`: the seven trophies `t1` to `t7` on a shelf with the count held
// of each (`tt1` to `tt7`), the selected one marked, and a dialog `blockb2` (message `txt`,
// close label `txt2`) with the confirm button `blockb1`. A tap on an owned trophy offers to make
// it the stamp, or to remove the stamp when it already is; a tap on another says how it is
// won. Confirming asks the server through the owner's stamp call; the reply writes the dialog.
// While the room is open the trophies light up, then those not owned darken again (the fade).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/trophies/TrophyPictures.h"
#include "platform/display/TextField.h"

namespace lobby {

class TrophyRoomWindow : public app::Window {
public:
    // Closed by its own close (it stops its fade), second when all windows close.
    static constexpr app::WindowRules kRules{.field = "trophyROOM", .closeOrder = 2, .closeBy = app::CloseBy::OwnClose};
    // The fade: it waits while the counter is not above 0, starting from this.
    static constexpr int kFramesAtStart = -20;
    static constexpr double kDark = 0.8;

    // `addStamp` sends the stamp call for a trophy.
    static std::shared_ptr<TrophyRoomWindow> create(app::WindowKit& kit, std::function<void(double)> addStamp);

    // Lays the room out, raises the sound button, starts the fade, writes the counts and labels.
    void initIt();
    // A tap on trophy `number` (1 to 7).
    void addInfo(int number);
    // The confirm button: the stamp call for the selected trophy.
    void blockb1f();
    // A tap on the dialog closes it.
    void blockb2f();
    // One frame of the fade.
    void frameAction();
    // Stops the fade and leaves the scene.
    void kill() override;
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    double selectedTrophy() const { return selectedTrophy_; }
    int frames() const { return frames_; }
    bool reverse() const { return reverse_; }
    bool fading() const { return frameListener_ != 0; }
    bool dialogShown() const { return blockb2->visible(); }

    std::array<platform::SpritePtr, kTrophyCount> t;
    std::array<platform::TextFieldPtr, kTrophyCount> tt;
    platform::TextFieldPtr titlu;
    platform::SpritePtr blockb2;
    platform::TextFieldPtr txt, txt2;
    // Its label field is named "txt".
    std::shared_ptr<app::ui::Button> blockb1;

private:
    TrophyRoomWindow(app::WindowKit& kit, std::function<void(double)> addStamp)
        : app::Window(kit), addStamp_(std::move(addStamp)) {}
    void build() override;
    void addShelf();
    void addDialog();
    bool owned(int number) const;
    void stopFade();

    std::function<void(double)> addStamp_;
    platform::DisplayObjectPtr back_, bar_;
    platform::SpritePtr selection_;
    int frames_ = kFramesAtStart;
    bool reverse_ = false;
    double selectedTrophy_ = 0;
    platform::ListenerId frameListener_ = 0;
};

}  // namespace lobby
