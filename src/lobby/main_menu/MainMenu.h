// The main menu as the start-up reply sees it (services::MainMenuPort): builds `firstWINDOW`
// after a reply in full mode (its notice, texts, logo, new-messages sign and banner), refreshes
// a shown one after later replies, and answers whether it is shown.
#pragma once

#include <functional>
#include <memory>

#include "lobby/main_menu/FirstWindow.h"
#include "services/startup/StartupPorts.h"

namespace lobby {

class MainMenu final : public services::MainMenuPort {
public:
    struct Hooks {
        // The container the menu is added to (the scene).
        std::function<platform::ContainerPtr()> parent;
        // Root margins for the layout.
        std::function<double()> offSetX, offSetY;
        std::function<void(const platform::DisplayObjectPtr&)> animateWindow;
    };

    MainMenu(app::SceneState& state, const platform::Clock& clock, MainMenuSettings settings,
             MainMenuActions actions, std::shared_ptr<platform::StoredObject> shO, Hooks hooks,
             platform::PictureLoader* pictures = nullptr);

    bool shown() const override;
    bool visibleNow() const override;
    void remove() override;
    void hide() override;
    void build(const platform::Value& reply) override;
    void refresh(const platform::Value& reply) override;
    bool noticeHidden() const override;
    void pressBonus() override;

    // The scene field `firstwin`: may hold a removed menu.
    const std::shared_ptr<FirstWindow>& firstwin() const { return firstwin_; }

private:
    void ratePromptRule();

    app::SceneState& s_;
    const platform::Clock& clock_;
    MainMenuSettings settings_;
    MainMenuActions actions_;
    std::shared_ptr<platform::StoredObject> shO_;
    Hooks hooks_;
    platform::PictureLoader* pictures_;
    std::shared_ptr<FirstWindow> firstwin_;
};

}  // namespace lobby
