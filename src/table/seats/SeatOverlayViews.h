// The short-lived overlays of a seat panel, each drawn once and gone by itself when its time
// ends: the turn time bar `timeBarClass` (62 pixels high, shrinking every 200 ms), the action
// label `actionBarClass` and the winner glow `winnerOver` (5 s each), the chat bubble
// `chatBubbleClass` and the emoticon `emoClass` (10 s, then slid away). `kill` takes a bar,
// label or glow away at once. Their timing is seats/SeatOverlays.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Timers.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "table/seats/SeatOverlays.h"
#include "table/connection/TimerSlot.h"

namespace app {
class WindowKit;
}

namespace table::seats {

// A panel overlay with its own timer; `kill` stops it and removes the overlay.
class SeatOverlay : public platform::Sprite {
public:
    explicit SeatOverlay(platform::TimerQueue& timers) : timer_(timers) {}
    void kill() {
        timer_.stop();
        removeFromParent();
    }
    bool running() const { return timer_.armed(); }

protected:
    // The overlay goes by itself after `ms` (removed, or slid away through the kit).
    void removeAfter(double ms);
    void slideAwayAfter(app::WindowKit& kit, double ms);
    TimerSlot timer_;
};

class TimeBar : public SeatOverlay {
public:
    static std::shared_ptr<TimeBar> create(platform::TimerQueue& timers);
    // Starts the bar: the first tick shows it full, then every 200 ms it shrinks, and it removes
    // itself once the time has run out.
    void start(double seconds);
    double barHeight() const { return height_; }

    platform::ShapePtr bar;

private:
    using SeatOverlay::SeatOverlay;
    void tick();
    void draw();
    std::optional<TurnTimeBar> state_;
    double height_ = 0;
};

class ActionBar : public SeatOverlay {
public:
    static std::shared_ptr<ActionBar> create(platform::TimerQueue& timers, const std::string& text);
    platform::TextFieldPtr txt;

private:
    using SeatOverlay::SeatOverlay;
};

class WinnerOver : public SeatOverlay {
public:
    static std::shared_ptr<WinnerOver> create(platform::TimerQueue& timers);

private:
    using SeatOverlay::SeatOverlay;
};

class ChatBubble : public SeatOverlay {
public:
    // The bubble shows the text cut to its first 20 characters.
    static std::shared_ptr<ChatBubble> create(app::WindowKit& kit, platform::TimerQueue& timers, const std::string& text);
    platform::TextFieldPtr txt;

private:
    using SeatOverlay::SeatOverlay;
};

class EmoClip : public SeatOverlay {
public:
    static constexpr double kSize = 48;
    // Picture state index + 1 of the emoticon table. The clip arrives with a drop-in; its
    // picture wobbles inside it for 10 s, then the clip slides away.
    static std::shared_ptr<EmoClip> create(app::WindowKit& kit, platform::TimerQueue& timers, int index);
    int frame() const { return frame_; }
    platform::ShapePtr picture;

private:
    using SeatOverlay::SeatOverlay;
    void tick(app::WindowKit& kit);
    EmoticonWobble wobble_;
    int frame_ = 0;
};

}  // namespace table::seats
