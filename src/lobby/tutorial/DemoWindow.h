// The how-to-play tutorial `demoWINDOW`: one hand of Texas Hold'em in seven steps, shown one
// at a time and forward only, each with its drawn picture, its two texts and the button
// `next`; the ten poker hands are listed on the left in order of strength. All texts are built
// in (TutorialTexts.h) and follow the language. Opening it marks the tutorial as seen for good;
// the button on the last step, like the back button at any step, leaves through the back
// navigation, whose way back to the main menu reloads the start-up data.
#pragma once

#include <array>
#include <memory>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"

namespace lobby {

class DemoWindow : public app::Window {
public:
    // Removed 13th when all windows close.
    static constexpr app::WindowRules kRules{.field = "demowin", .closeOrder = 13};

    static std::shared_ptr<DemoWindow> create(app::WindowKit& kit);

    void reArrangeItems(const app::ScreenOffsets& fit) override;
    // The button's press: the next step, or from the last one the back navigation.
    void nextf();

    int currentFrame() const { return frame_; }
    const int lastFrame = 7;

    platform::TextFieldPtr titlu, tt, txt1, txt2;
    std::array<platform::TextFieldPtr, 10> t;  // t1 to t10
    std::shared_ptr<app::ui::Button> next;
    // The button's label field.
    const platform::TextFieldPtr& txt3() const { return next->labelField(); }

private:
    explicit DemoWindow(app::WindowKit& kit) : app::Window(kit) {}
    void build() override;
    void addHandList();
    void addStepArea();
    // Stays on the step and fills its texts and its picture.
    void showStep(int step);

    int frame_ = 0;
    platform::DisplayObjectPtr back_, bar_, picture_;
    platform::SpritePtr pictureFrame_;
};

}  // namespace lobby
