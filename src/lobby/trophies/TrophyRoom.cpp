/*
 * Opens the trophy room and passes its stamp calls to the queue, remembering which trophy was sent
 * so that the reply can be matched to it.
 */
#include "lobby/trophies/TrophyRoom.h"

#include "app/Scene.h"
#include "app/windows/LoadingOverlay.h"
#include "platform/Log.h"

namespace lobby {

void TrophyRoom::addTrophyRoom() {
    kit_.scene().loading().removeNow();
    kit_.windows().cleanWindows();
    auto room = kit_.open(trophyROOM, TrophyRoomWindow::create(kit_, [this](double trophy) { addStamp(trophy); }), false);
    kit_.state().navigation.NEXT_STEP = "trophyRoom";
    room->initIt();
    kit_.raiseExitButton();
}

void TrophyRoom::setDialogText(const std::string& text) {
    // The room may be closed by the time a reply comes; the text is then dropped.
    if (trophyROOM) trophyROOM->txt->setText(text);
}

void TrophyRoom::addStamp(double trophy) {
    // Set before the call, so selectedTrophy() is already right whenever the reply is handled.
    sentTrophy_ = trophy;
    if (queue_) queue_->addStamp(trophy);
    else platform::log::error("trophies", "no call queue: the stamp call cannot be sent");
}

}  // namespace lobby
