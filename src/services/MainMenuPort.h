// The main menu `firstwin` as the services see it (the lobby's MainMenu answers to it): the
// start-up reply builds and refreshes it, the adverts ask whether it and its notice are
// shown and bring it back, a push notification reloads it.
#pragma once

#include "platform/Value.h"

namespace services {

class MainMenuPort {
public:
    virtual ~MainMenuPort() = default;
    // Present and on the stage; and visible as well.
    virtual bool shown() const = 0;
    virtual bool visibleNow() const = 0;
    // Attached to the scene (while an advert covers everything, too).
    virtual bool onScene() const = 0;
    virtual void remove() = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    // Creates the menu, adds it, lays it out and fills it from the scene's state and the reply.
    virtual void build(const platform::Value& reply) = 0;
    // The refresh of a shown menu after a reply.
    virtual void refresh(const platform::Value& reply) = 0;
    virtual bool noticeHidden() const = 0;
    // Presses the menu's bonus button for the player.
    virtual void pressBonus() = 0;
    // The menu's notice as "no rewarded advert is available", shown.
    virtual void showRewardUnavailable() = 0;
};

// The bonus wheel `roataWin` as the adverts see it: a rewarded advert's reward opens it.
class BonusWheelPort {
public:
    virtual ~BonusWheelPort() = default;
    virtual bool shown() const = 0;
    // `addRoata`
    virtual void addRoata() = 0;
};

}  // namespace services
