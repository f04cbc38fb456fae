// The controls and pieces the hand view is drawn with: the action button `button_action_58`
// (its text `txt`, its action word `act` and its pre-selection mark `statusBar`, state 1 off and
// 2 selected), the bet bar `barWINDOW2` (value text `txt`, knob `but`, track `nobut`) drawn from
// the bar's state, and a bet-chip stack (chips in the picture state of their level, with the
// amount beside them).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "table/view/ActionButtons.h"
#include "table/connection/TimerSlot.h"

namespace table::view {

class ActionButtonView : public app::ui::Button {
public:
    static constexpr int kMarkOff = 1, kMarkSelected = 2;
    static std::shared_ptr<ActionButtonView> create(std::string_view name, Handler onClick);

    // Shows the button's state: text, word (which sets its colour), mark.
    void show(const ActionButton& state);
    const std::string& act() const { return act_; }
    int statusBarState() const { return markState_; }

    platform::TextFieldPtr txt;
    platform::ShapePtr statusBar;

protected:
    void drawFace(platform::Graphics& g, bool pressed) const override;

private:
    ActionButtonView() : app::ui::Button(116, 48) {}
    void drawMark();
    std::string act_;
    int markState_ = 0;
};

// The bet bar: what the player does on it is handed to the hand view, which changes the bar's
// state and has it shown again.
class BetBarWindow : public platform::Sprite {
public:
    struct Handlers {
        std::function<void(double knobX)> drag;
        std::function<void()> release;
        std::function<void(bool leftOfKnob)> pressTrack;
    };
    static std::shared_ptr<BetBarWindow> create(platform::TimerQueue& timers, Handlers handlers);
    ~BetBarWindow() override;

    void show(const BetBar& bar);

    platform::TextFieldPtr txt;
    platform::SpritePtr but, nobut;

private:
    BetBarWindow(platform::TimerQueue& timers, Handlers handlers) : handlers_(std::move(handlers)), repeat_(timers) {}
    void build();
    void listenForRelease();
    void released();

    Handlers handlers_;
    TimerSlot repeat_;
    double grab_ = 0;
    bool dragging_ = false;
    platform::ListenerId frame_ = 0, release_ = 0;
    std::weak_ptr<platform::DisplayObject> releaseOn_;
};

// A stack of bet chips at one spot.
class ChipStack : public platform::Sprite {
public:
    // The amount shows right of the chips, or left of them for the seats on the right side.
    static std::shared_ptr<ChipStack> create(int level, bool amountOnLeft);
    void setLevel(int level);
    void setAmountText(const std::string& text);
    int level() const { return level_; }
    const std::string& amountText() const { return txt->text(); }

    platform::TextFieldPtr txt;

private:
    ChipStack() = default;
    platform::ShapePtr chips_, pill_;
    bool amountOnLeft_ = false;
    int level_ = 0;
};

}  // namespace table::view
