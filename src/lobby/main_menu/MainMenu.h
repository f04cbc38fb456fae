// The main menu as the rest of the client sees it (services::MainMenuPort): its field
// `firstwin`, the build of `firstWINDOW` after a reply in full mode (its notice, texts, logo,
// new-messages sign and banner), the refresh of a shown one after later replies, and the back
// row that hides its notice.
#pragma once

#include <memory>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/main_menu/FirstWindow.h"
#include "services/MainMenuPort.h"

namespace lobby {

class MainMenu final : public services::MainMenuPort {
public:
    MainMenu(app::WindowKit& kit, MainMenuScreens screens, platform::PictureLoader* pictures = nullptr);

    bool shown() const override;
    bool visibleNow() const override;
    bool onScene() const override;
    void remove() override;
    void hide() override;
    void show() override;
    void build(const platform::Value& reply) override;
    void refresh(const platform::Value& reply) override;
    bool noticeHidden() const override;
    void pressBonus() override;
    void showRewardUnavailable() override;

    // The scene field `firstwin`: may hold a removed menu.
    app::WindowSlot<FirstWindow> firstwin;

private:
    void ratePromptRule();
    void fillLabels(FirstWindow& w, const platform::Value& reply);

    app::WindowKit& kit_;
    MainMenuScreens screens_;
    platform::PictureLoader* pictures_;
    // Back row 2: with the menu's notice visible, the press hides only the notice.
    app::BackRowEntry hideNotice_;
};

}  // namespace lobby
