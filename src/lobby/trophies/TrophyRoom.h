// The trophy room's owner: the slot `trophyROOM` of its window (TrophyRoomWindow.h), its opener
// `addTrophyRoom`, which the main menu's trophy button calls, the stamp call it hands the room,
// and what the stamp reply asks of the room (services::TrophyStampPort). The room has no back
// row: back from it reaches the way back to the main menu.
#pragma once

#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/trophies/TrophyRoomWindow.h"
#include "services/remoting/CallQueue.h"

namespace lobby {

class TrophyRoom : public services::TrophyStampPort {
public:
    explicit TrophyRoom(app::WindowKit& kit) : trophyROOM(kit.windows(), TrophyRoomWindow::kRules), kit_(kit) {}

    // The queue whose stamp call the room uses.
    void useQueue(services::CallQueue& queue) { queue_ = &queue; }

    // Takes the loading overlay away at once, closes every window (the main menu too) and puts
    // the room on the scene, its fade running, with the back button above it.
    virtual void addTrophyRoom();

    bool shown() const override { return trophyROOM.shown(); }
    // What the stamp reply sets: the reply names no trophy, so it is the one last sent, not one
    // tapped while the call was out nor the choice of a room opened since.
    double selectedTrophy() const override { return sentTrophy_; }
    void setDialogText(const std::string& text) override;

    app::WindowSlot<TrophyRoomWindow> trophyROOM;

private:
    void addStamp(double trophy);

    app::WindowKit& kit_;
    services::CallQueue* queue_ = nullptr;
    double sentTrophy_ = 0;
};

}  // namespace lobby
