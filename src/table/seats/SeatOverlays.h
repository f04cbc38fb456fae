// The timing and texts of a seat panel's short-lived overlays: the turn time bar that shrinks
// every 200 ms, the lifetimes of the action label, the winner glow, the chat bubble and the
// emoticon, the bubble's cut text, and the emoticon's wobble. Pure state; the panel runs the
// timers and draws.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/Geometry.h"

namespace table::seats {

inline constexpr double kActionLabelMs = 5000;
inline constexpr double kWinnerGlowMs = 5000;
inline constexpr double kChatBubbleMs = 10000;  // then it slides away
inline constexpr std::size_t kBubbleCharacters = 20;

// The bubble shows the first 20 characters (not bytes), and ".." when the text is longer.
std::string bubbleText(std::string_view text);

class TurnTimeBar {
public:
    static constexpr double kFullHeight = 62;
    static constexpr double kMinHeight = 1;
    static constexpr int kTickMs = 200;

    explicit TurnTimeBar(double totalSeconds) : totalSeconds_(totalSeconds) {}

    // One tick (the first at the start): the bar's height, 62 x (total - elapsed) / total and at
    // least 1. After the tick at which the elapsed time reaches the total the bar is `done` and
    // removes itself; a 30 s bar thus takes 150 ticks.
    double tick();
    bool done() const { return done_; }
    int ticks() const { return ticks_; }

private:
    double totalSeconds_;
    int ticks_ = 0;  // counted whole, so that the elapsed time carries no rounding drift
    bool done_ = false;
};

class EmoticonWobble {
public:
    static constexpr int kTickMs = 100;
    static constexpr int kCycle = 26;
    static constexpr int kTicksShown = 100;  // on the tick after these it slides away
    static constexpr double kTop = 18;       // below the panel's top

    // The cycle of offsets from the emoticon's place: eight around a small circle, then rest.
    static const std::array<platform::Point, kCycle>& offsets();

    // One tick: the offset at which the emoticon sits now, or nothing when it is to slide away.
    std::optional<platform::Point> tick();
    int ticks() const { return ticks_; }

private:
    int ticks_ = 0;
};

// The emoticon picture's state for an index of the emoticon table.
inline int emoticonFrame(int index) { return index + 1; }

}  // namespace table::seats
