/*
 * Sets up one slot per table window and a back entry that, while the table screen is shown,
 * answers back with a question instead of leaving. The question is placed inside the table screen,
 * and only a weak pointer to it is kept here, so it does not outlive its parent on this class's
 * account.
 */
#include "table/screen/TableScreen.h"

#include "app/AdvertObject.h"
#include "table/connection/TableConnection.h"

namespace table {

TableScreen::TableScreen(app::WindowKit& kit, TableConnection& connection)
    : tableWin(kit.windows(), kTableRules),
      joc(kit.windows(), kHandViewRules),
      chat(kit.windows(), kChatRules),
      chipsWin(kit.windows(), kBuyInRules),
      startingWin(kit.windows(), kStartRules),
      tipWin(kit.windows(), kTipRules),
      kit_(kit),
      connection_(connection),
      askToLeave_(kit.windows(), {8, "ask to leave the table", [this] { return tableWin.shown(); },
                                  [this] {
                                      openLeaveConfirmation();
                                      return app::BackStep::Done;
                                  }}) {}

void TableScreen::openLeaveConfirmation() {
    if (!tableWin) return;
    // A second back press takes away the earlier question first, so two never lie on top of each
    // other.
    if (auto old = confirmation_.lock()) old->removeFromParent();
    // These two are only made invisible; their slots keep them open.
    for (app::WindowSlotBase* slot : std::initializer_list<app::WindowSlotBase*>{&joc, &startingWin})
        if (slot->shown()) slot->window()->setVisible(false);
    auto notice = app::Notice2Window::create(kit_);
    confirmation_ = notice;
    tableWin->addChild(notice);
    notice->iesireFunc();
    notice->setVisible(true);
    notice->txt->setText(kit_.lang(354));
    notice->hideCheckBoxes();
    if (auto* advert = kit_.advert()) advert->hideBanner();
}

}  // namespace table
