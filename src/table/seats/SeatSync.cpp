/*
 * Brings the seat panels, the player lists and the jackpot badge in line with the shared table
 * data. An update is decoded into `slots_` at once, but a timer runs the pass: it reads the own
 * seat, gives each other player a panel, drops those who left, and after a delay `updatePlaces`
 * fills or empties every panel. `jucatori` maps a panel number to its player and `jucatoriByNume`
 * maps a name to its panel; both outlive a pass, which is how a player keeps his place. The fill
 * looks the slot up again by the key stored in `jucatori`.
 */
#include "table/seats/SeatSync.h"

#include "app/FrameTweens.h"
#include "app/Scene.h"
#include "platform/Log.h"
#include "table/protocol/SeatMapping.h"
#include "table/seats/BlockedNames.h"
#include "table/seats/PersonNumbers.h"
#include "table/seats/SeatPictures.h"

namespace table::seats {

using platform::Value;

namespace {

constexpr int kPanels = TableWindow::kOtherSeats;
constexpr platform::Point kDealFrom{544, 80};

// Where a folded player's cards go: the muck beside the pot.
platform::Point muckFor(int panel) {
    if (panel == 1) return {554, 100};
    if (panel == 6) return {534, 100};
    return {544, 100};
}

std::string panelKey(int panel) { return std::to_string(panel); }

// An absent value leaves the key out of the record instead of storing a zero.
void setWhenPresent(Value& record, const char* key, const std::optional<protocol::NumberOrText>& value) {
    if (value) record.set(key, personNumber(*value));
}

}  // namespace

SeatSync::SeatSync(app::WindowKit& kit, Parts parts)
    : kit_(kit),
      s_(kit.state()),
      parts_(std::move(parts)),
      frame_(kit.scene().env().timers),
      intervalUpdate_(kit.scene().env().timers) {}

// The result holds string views, so the settings' texts must outlive its use.
PictureHosts SeatSync::hosts() const { return {kit_.config().imagesHost, kit_.config().socialPictureHost}; }

void SeatSync::syncHandlerTable(const Value& users) {
    // Anything that is not an object counts as a table with no slots, so the next pass drops every
    // mapped player.
    users_ = users.isObject() ? users : Value::object();
    slots_ = protocol::decodeSeatSlots(users_.objectRef());
    for (const auto& fault : slots_.refused) platform::log::warning("table", "seat slot left out: " + fault.describe());
    // The pass reads `slots_` when it runs, not when it was armed, so it works on the newest
    // update.
    frame_.once(0, [this] { syncFrameTable(); });
}

// The pointer leads into `slots_` and must not be kept past the next update, which replaces the
// list.
const protocol::SeatSlot* SeatSync::slotByKey(const std::string& key) const {
    for (const auto& [k, slot] : slots_.slots)
        if (k == key) return &slot;
    return nullptr;
}

// --- the pass -----------------------------------------------------------------------

void SeatSync::syncFrameTable() {
    auto table = parts_.tableWin.get();
    if (!table || !table->onStage()) {
        frame_.once(0, [this] { syncFrameTable(); });  // again on the next frame
        return;
    }
    frame_.stop();
    if (!table->visible()) {
        // Hidden while the table reconnects: only a hand on show is kept in line.
        auto hand = parts_.joc.get();
        if (!hand || !hand->onStage() || !hand->visible()) return;
    }
    if (!s_.table.betting.suntInJoc) kit_.hideLoading();
    s_.table.numarJucatori = 0;
    auto& seatMap = s_.lists.jucatori.mutableObject();
    std::vector<std::string> panels;
    for (const auto& [panel, entry] : seatMap) panels.push_back(panel);
    // Every mapped player starts unmarked; `mapPlayer` marks those still seated, and `dropLeavers`
    // removes whoever is left unmarked.
    for (const auto& panel : panels) seatMap.find(panel)->set("Checked", false);
    // The own slot has to be read in a loop of its own before the others, because `mapPlayer`
    // counts panels from `loculMeu`, which is set there.
    for (const auto& [key, slot] : slots_.slots)
        if (!slot.isFree() && slot.name == s_.identity.username) readOwnSlot(slot);
    for (const auto& [key, slot] : slots_.slots) {
        if (slot.isFree()) continue;
        // The own seat is counted too, though it gets no entry in `jucatori`.
        ++s_.table.numarJucatori;
        if (slot.name != s_.identity.username) mapPlayer(key, slot);
    }
    dropLeavers();
    intervalUpdate_.once(kFillDelayMs, [this] { updatePlaces(); });
}

void SeatSync::readOwnSlot(const protocol::SeatSlot& slot) {
    auto table = parts_.tableWin.get();
    s_.table.loculMeu = slot.loc;
    table->u->showName(s_.identity.username);
    parts_.credits2 = slot.credits;
    // Having chips sets the flag as well, so the window opens here only when the player is first
    // seen without chips, not when he loses them later at the table.
    if (parts_.credits2 <= 0 && !s_.flags.showedAddChipsAtTableEntrance) {
        if (parts_.addChipsWin) parts_.addChipsWin();
        s_.flags.showedAddChipsAtTableEntrance = true;
    }
    if (parts_.credits2 > 0) {
        s_.flags.showedAddChipsAtTableEntrance = true;
        s_.table.exCredits = 0;
    }
    table->u->setChipsText(kit_.lang(26) + ": " + platform::numberToText(slot.credits));

    Value record = Value::object();
    if (slot.stamp > 0) {
        record.set("stamp", slot.stamp);
        table->u->addStamp(slot.stamp);
    }
    // Without a total in the slot the balance known so far stays, and the record below takes that
    // one. The assignment must therefore come before the record's "total".
    if (slot.totalpoints) s_.balances.credits = *slot.totalpoints;
    record.set("total", personNumber(s_.balances.credits));
    record.set("lamasa", ownChipsNumber(parts_.credits2));
    setWhenPresent(record, "nrjocuri", slot.nrjocuri);
    setWhenPresent(record, "biggestwin", slot.biggestwin);
    record.set("thumb", s_.table.thumbAddress);
    record.set("uid", s_.identity.useru);
    s_.lists.puncteArray.set(s_.identity.username, record);

    const bool ready = slot.ready == 1;
    // During a hand the mark is left as it is, while the button's label below follows the slot in
    // either case.
    if (!s_.table.betting.suntInJoc) table->u->readyface->setVisible(ready);
    table->rdy->setLabel(kit_.lang(ready ? 38 : 37));
}

// A newcomer gets the panel of his seat counted from the own one; a player already seated
// keeps the panel he got first.
void SeatSync::mapPlayer(const std::string& key, const protocol::SeatSlot& slot) {
    Value& byName = s_.lists.jucatoriByNume;
    // The name decides whether a player is already seated. Marking his entry is all that is done
    // for him, so his panel does not move even if the own seat changes.
    if (const Value& panel = byName[slot.name]; !panel.isNone()) {
        Value* entry = s_.lists.jucatori.mutableObject().find(panel.toText());
        if (entry) entry->set("Checked", true);
        return;
    }
    const int panel = protocol::panelForSeat(slot.loc, s_.table.loculMeu);
    s_.lists.jucatori.set(panelKey(panel), Value::object({{"nume", slot.name}, {"ii", key}, {"Checked", true}}));
    byName.set(slot.name, panel);
}

void SeatSync::dropLeavers() {
    std::vector<std::string> gone;
    // The panels are gathered first, because erasing from the map while walking through it would
    // break the loop.
    for (const auto& [panel, entry] : s_.lists.jucatori.objectRef())
        if (!entry["Checked"].truthy()) gone.push_back(panel);
    for (const auto& panel : gone) {
        // The name has to be copied before the entry is erased, since it is the key for the second
        // map.
        const std::string name = s_.lists.jucatori[panel].text("nume");
        s_.lists.jucatori.erase(panel);
        s_.lists.jucatoriByNume.erase(name);
    }
}

// --- the panel fill -----------------------------------------------------------------

void SeatSync::updatePlaces() {
    intervalUpdate_.stop();
    auto table = parts_.tableWin.get();
    if (!table || !table->onStage()) return;
    for (int panel = 0; panel < kPanels; ++panel) {
        const Value& entry = s_.lists.jucatori[panelKey(panel)];
        // The slots may have been replaced since the pass that mapped this player, so a key that
        // is gone or now free empties the panel.
        const protocol::SeatSlot* slot = entry.isObject() ? slotByKey(entry.text("ii")) : nullptr;
        if (slot && !slot->isFree()) fillPanel(panel, *slot, entry.text("nume"));
        else emptyPanel(panel);
    }
    s_.table.placesDone = true;
}

void SeatSync::fillPanel(int index, const protocol::SeatSlot& slot, const std::string& name) {
    const auto& panel = parts_.tableWin->panel(index);
    // Has to be compared before `showName` below. The picture is fetched only for a new name, so
    // repeated updates of the same player don't restart his load and fade. An emptied panel shows
    // the text 53 instead of a name, so the next player to sit there normally counts as new.
    const bool nameChanged = panel->shownName() != name;
    const bool blocked = isBlocked(s_.identity.blocked_users, name);
    const PlayerPicture picture{slot.thumb, seatSocialId(slot.faceBookId), blocked};

    Value record = Value::object();
    record.set("total", slot.totalpoints ? personNumber(*slot.totalpoints) : Value("No info"));
    record.set("lamasa", personNumber(slot.credits));
    record.set("uid", slot.user_id);
    if (slot.stamp > 0) {
        record.set("stamp", slot.stamp);
        panel->addStamp(slot.stamp);
    }
    setWhenPresent(record, "nrjocuri", slot.nrjocuri);
    setWhenPresent(record, "biggestwin", slot.biggestwin);
    // The record keeps the large address, while the panel itself loads the small one further down.
    record.set("thumb", largePictureUrl(hosts(), picture));
    s_.lists.puncteArray.set(name, record);

    panel->setChipsText(kit_.lang(26) + ": " + platform::numberToText(slot.credits));
    panel->uid = slot.idu;
    panel->accountId = slot.user_id;
    panel->setAlpha(1);
    moveCardBack(index, slot);
    panel->readyface->setVisible(slot.ready == 1 && !s_.table.betting.suntInJoc);
    if (nameChanged) {
        panel->showName(name);
        panel->loadPic(smallPictureUrl(hosts(), picture));
    }
}

void SeatSync::emptyPanel(int index) {
    const auto& panel = parts_.tableWin->panel(index);
    panel->imageHolder->removeChildren();
    panel->showName(kit_.lang(53));
    panel->readyface->setVisible(false);
    panel->setChipsText("");
    panel->uid = SeatPanel::kEmptyId;
    panel->accountId = SeatPanel::kEmptyId;
    panel->removeStamp();
    panel->setAlpha(1);
    // The card backs share the panels' index, so the back of an empty seat is `cu[index]`.
    if (auto hand = parts_.joc.get(); hand && hand->onStage()) hand->cu[static_cast<std::size_t>(index)]->setVisible(false);
}

// A player dealt in gets his backs dealt from the middle; one who folded sends them to the muck,
// where they stay until the hand ends.
void SeatSync::moveCardBack(int index, const protocol::SeatSlot& slot) {
    auto hand = parts_.joc.get();
    if (!hand || !hand->onStage()) return;
    const auto& back = hand->cu[static_cast<std::size_t>(index)];
    auto& tweens = kit_.scene().tweens();
    if (slot.inJoc == 1) {
        // The back's visibility is the memory of having been dealt: a back already on show is not
        // dealt again by the next update.
        if (back->visible()) return;
        const platform::Point home = view::HandView::backPlace(index);
        tweens.newFrameTarget(back, 0, home.x, home.y, false, kDealFrom.x, kDealFrom.y);
        back->setVisible(true);
    } else if (back->visible()) {
        // With no game running there is no muck to send the cards to, so the back just disappears.
        if (!s_.table.gameStatus) {
            back->setVisible(false);
            return;
        }
        // Lowered to the second place from the bottom of the hand view, so the folded cards lie
        // under the parts above it. The back stays visible there, so a later update in the same
        // hand comes through here again with the same target.
        hand->setChildIndex(back, 1);
        const platform::Point muck = muckFor(index);
        tweens.newFrameTarget(back, 0, muck.x, muck.y, false);
    }
}

// --- the jackpot --------------------------------------------------------------------

void SeatSync::syncHandlerJackPotSO(const Value& slots) {
    if (!slots.isObject()) return;
    protocol::Checked<protocol::JackpotState> decoded = protocol::decodeJackpot(slots.objectRef());
    if (!decoded) {
        platform::log::warning("table", "jackpot left out: " + decoded.error().describe());
        return;
    }
    // The state is kept even when the badge is not updated, as in a tournament or before the table
    // window exists. An amount of 0 is shown; a missing or negative one leaves the badge as it
    // was.
    jackpot_ = std::move(decoded).value();
    auto table = parts_.tableWin.get();
    if (!jackpot_.puncte || *jackpot_.puncte < 0 || s_.flags.thisisTournament || !table) return;
    table->jackpotBadge()->showAmount(*jackpot_.puncte);
}

}  // namespace table::seats
