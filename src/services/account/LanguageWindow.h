// The language window `langWindow` (scene field `langWin`): the question `txt`, a button for
// Romanian (`b1`) and one for English (`b2`), the close button `xbut` over a dimming
// background `back`. A language button stores the choice and reloads the start-up data, whose
// reply brings the texts in that language (also when it is the language already chosen).
#pragma once

#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"

namespace services {

class LanguageWindow : public app::Window {
public:
    // Removed tenth when all windows close.
    static constexpr app::WindowRules kRules{.field = "langWin", .closeOrder = 10};

    static std::shared_ptr<LanguageWindow> create(app::WindowKit& kit);

    void initThis();
    void b1f() { choose("ro"); }
    void b2f() { choose("en"); }
    void xbutf() { removeFromParent(); }
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    platform::SpritePtr back;
    platform::TextFieldPtr txt;
    std::shared_ptr<app::ui::Button> b1, b2;
    std::shared_ptr<app::ui::CloseButton> xbut;

private:
    explicit LanguageWindow(app::WindowKit& kit) : app::Window(kit) {}
    void build() override;
    void choose(const std::string& limba);
};

}  // namespace services
