// `startingWINDOW`: the overlay above the table screen that tells the player what the table
// waits for (`txt`) and counts down to the next hand (`txt2`), with its picture `arrow` in one
// of two states: 2 while it only shows a text, 1 while it counts. The countdown ticks every
// second down to 0 and the overlay slides away on the tick after 0; `kill` stops it and takes
// it away at once.
#pragma once

#include <memory>
#include <string>

#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"
#include "table/connection/TimerSlot.h"

namespace table {

class StartingWindow : public app::Window {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kCounting = 1, kTextOnly = 2;

    static std::shared_ptr<StartingWindow> create(app::WindowKit& kit);

    // The main text is formatted text (the start-up reply's texts carry markup); the second a
    // plain line.
    void setTexts(const std::string& first, const std::string& second);
    void startCount(double seconds);
    void kill() override;

    int arrowState() const { return arrowState_; }
    double timeLeft() const { return left_; }

    platform::TextFieldPtr txt, txt2;
    platform::SpritePtr arrow;

private:
    explicit StartingWindow(app::WindowKit& kit);
    void build() override;
    void setArrow(int state);
    void tick();

    TimerSlot timer_;
    int arrowState_ = 0;
    double left_ = 0;
};

}  // namespace table
