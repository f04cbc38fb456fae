/*
 * Builds a scrolling column of rows and turns presses on it into scrolling or a row's tap. Each
 * rebuild clears the old rows, adds a container per row through addRow() and hands the new height
 * to scroll_, which decides all movement. A press starts a frame listener that drags the list and
 * a stage listener that waits for the release; the release then starts a glide or runs the tap
 * remembered at the press. The per-row vectors share one index, so they have to be cleared and
 * filled together.
 */
#include "lobby/rows/LobbyList.h"

#include <algorithm>
#include <cmath>

#include "app/SceneState.h"
#include "app/windows/WindowKit.h"
#include "lobby/rows/RowClips.h"
#include "platform/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace lobby::rows {

namespace events = platform::events;
using platform::Value;

namespace {

// A room's list is rebuilt from what the server publishes; every row costs a picture, so a
// list keeps at most this many (the first ones: the highest tables, the earliest tournaments).
constexpr std::size_t kMostRows = 150;

// The scale a picture is drawn at so that it shows pixel for pixel where the row stands.
double pictureScale(const platform::DisplayObject& container) {
    const platform::Matrix m = container.globalMatrix();
    // The length of the matrix's first column is the horizontal scale, even under rotation. The
    // clamp bounds the picture's size when the list is drawn very small or very large.
    return std::clamp(std::sqrt(m.a * m.a + m.b * m.b), 0.25, 4.0);
}

// Cuts from the end, so the caller has to put the rows in display order first. 150 items pass
// unchanged; 151 lose the last one and log a warning.
template <class T>
void keepFirst(std::vector<T>& items, const char* what) {
    if (items.size() <= kMostRows) return;
    platform::log::warning("lobby", std::string(what) + ": only the first rows of a long list are shown");
    items.resize(kMostRows);
}

}  // namespace

std::shared_ptr<LobbyList> LobbyList::create(app::WindowKit& kit, ScrollRules rules) {
    std::shared_ptr<LobbyList> list(new LobbyList(kit, rules));
    list->setName("cambuts");
    return list;
}

// The release listener sits on the stage, which can outlive the list, so it has to be taken off
// here.
LobbyList::~LobbyList() {
    if (auto s = releaseOn_.lock(); s && releaseListener_) s->removeEventListener(releaseListener_);
}

platform::SpritePtr LobbyList::makeViewport(const std::shared_ptr<LobbyList>& list, double width, double visibleTop) {
    auto holder = std::make_shared<platform::Sprite>();
    holder->setName("cambutsArea");
    const double top = std::min(visibleTop, list->rules_.top);
    auto mask = std::make_shared<platform::Shape>();
    mask->setName("cambutsMask");
    mask->graphics().beginFill(0xFFFFFF);
    // The mask is a sibling of the list, so it stays still while the list moves. It reaches 4
    // units past the width on both sides.
    mask->graphics().drawRect(-4, top, width + 8, list->rules_.height - top);
    mask->graphics().endFill();
    holder->addChild(mask);
    holder->addChild(list);
    list->setMask(mask);
    return holder;
}

// Leaves scroll_, the listeners and butTarget_ alone, so a rebuild in the middle of a press or
// glide doesn't end it.
void LobbyList::clearRows() {
    for (auto& c : containers_) c->removeFromParent();
    containers_.clear();
    taps_.clear();
    liveClips_.clear();
    faces_.clear();
    tableRows_.clear();
    rowValues_.clear();
}

void LobbyList::add2(const platform::ValueArray& slots) {
    clearRows();
    std::vector<TableRow> rows;
    rows.reserve(slots.size());
    // Reversed before the cut, so a long list loses its lowest table numbers rather than its
    // highest.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) rows.push_back(tableRowFromSlot(*it));
    keepFirst(rows, "tables");
    for (const TableRow& r : rows) {
        TableRowTexts texts{"# " + platform::numberToText(r.nr), kit_.lang(31) + ": No Limit",
                            kit_.lang(9) + ": " + std::to_string(r.players)};
        const RowFace face = tableRowFace(r);
        // The tap holds its own copy of the row, so it still acts on the pressed table after a
        // rebuild has replaced tableRows_.
        addRow(makeTableRowClip(texts, face), face, kTableRowX, [this, r] { b1clk2(r); });
        tableRows_.push_back(r);
    }
    finishRows();
}

void LobbyList::add3(const platform::ValueArray& entries) {
    clearRows();
    // Whole seconds, read once, so that all rows of one rebuild carry the same time.
    const double now = std::floor(kit_.clock().epochMs() / 1000.0);
    std::vector<Value> rows;
    rows.reserve(entries.size());
    for (const Value& e : entries) {
        // jnr is the row's position counted from 0, since rows.size() is read before the push.
        Value v = Value::object({{"jnr", static_cast<double>(rows.size())}, {"nume", e["name"]}, {"start", e["start"]},
                                 {"ora1", e["ora1"]}, {"roomId", e["roomId"]}, {"j", e["j2"]}, {"diff", e["diff"]},
                                 {"nr", e["roomId"]}, {"timpInSec", now}, {"oktoreg", e["oktoreg"]},
                                 {"premii", e["premii"]}, {"reg", e["reg"]}, {"buyin", e["buyin"]}, {"desc", e["desc"]},
                                 {"ok", e["ok"]}, {"winners", e["winners"]}});
        rows.push_back(std::move(v));
        // The texts come from the entry: `j` is the count with the word for players.
        TournamentRowTexts texts{e.text("name"), e.text("j"), e.text("start")};
        const RowFace face = tournamentRowFace(e["ok"].toNumber());
        // The record is already in rows, so its index is size - 1. The tap looks the values up in
        // rowValues_ when it runs, after the move below has filled it.
        addRow(makeTournamentRowClip(texts, face), face, kTournamentRowX, [this, i = rows.size() - 1] {
            if (details_) details_(rowValues_.at(i));
        });
        if (rows.size() == kMostRows) break;
    }
    rowValues_ = std::move(rows);
    tipulListei_ = "turneu";
    finishRows();
}

void LobbyList::setRows(std::vector<Row> rows, double x, double spacing) {
    clearRows();
    keepFirst(rows, "rows");
    for (auto& r : rows) addRow(r.clip, RowFace::Plain, x, std::move(r.tap), spacing, r.live);
    finishRows();
}

// An index out of range is ignored. Resetting the kept clip marks the row as drawn, which makes a
// second call do nothing.
void LobbyList::flattenRow(int index) {
    if (index < 0 || index >= nrelements()) return;
    auto& clip = liveClips_[static_cast<std::size_t>(index)];
    if (!clip) return;
    toBitmap2(clip, *containers_[static_cast<std::size_t>(index)]);
    clip.reset();
}

void LobbyList::addRow(const platform::DisplayObjectPtr& clip, RowFace face, double x, std::function<void()> tap,
                       double spacing, bool live) {
    const int k = static_cast<int>(containers_.size());
    auto container = std::make_shared<platform::Sprite>();
    container->setName("row" + std::to_string(k));
    container->setPosition(x, spacing * k);
    // The container has to join the list before toBitmap2() runs, because the picture's scale is
    // read from the container's global matrix.
    addChild(container);
    // The list owns the container and the container owns this listener; a strong pointer here
    // would form a cycle and keep the list alive.
    std::weak_ptr<LobbyList> weak = std::static_pointer_cast<LobbyList>(self());
    container->addEventListener(events::kMouseDown, [weak, k](platform::Event&) {
        if (auto me = weak.lock()) me->onDown2(k);
    });
    if (live && clip) container->addChild(clip);
    else toBitmap2(clip, *container);
    containers_.push_back(container);
    // Rows drawn at once store null, which keeps this vector aligned with containers_.
    liveClips_.push_back(live ? clip : nullptr);
    taps_.push_back(std::move(tap));
    faces_.push_back(face);
}

// The position and a running glide stay as they were.
void LobbyList::finishRows() { scroll_.setContent(nrelements(), nrelements() ? height() : 0); }

// Draws at the on-screen scale k and shows the bitmap at 1 / k, so the row keeps its size in list
// units. With k = 1.5 a clip 401 wide gives 601.5, rounded up to 602 pixels. The picture starts at
// the clip's own origin, so anything drawn left of or above it is cut off.
void LobbyList::toBitmap2(const platform::DisplayObjectPtr& clip, platform::Sprite& container) {
    if (!clip) return;
    const platform::Rect bounds = clip->getBounds(clip.get());
    // At least one unit each way, so a clip without content still gives a picture of one pixel or
    // more.
    const double w = std::max(bounds.right(), 1.0), h = std::max(bounds.bottom(), 1.0);
    const double k = pictureScale(container);
    platform::Matrix m;
    m.a = m.d = k;
    auto picture = std::make_shared<platform::Image>(
        platform::snapshot(*clip, static_cast<int>(std::ceil(w * k)), static_cast<int>(std::ceil(h * k)), m));
    auto bitmap = std::make_shared<platform::Bitmap>(std::move(picture), true);
    bitmap->setName("picture");
    bitmap->setScale(1 / k);
    bitmap->setPosition(clip->x(), clip->y());
    container.addChild(bitmap);
    clip->removeFromParent();
}

// Measured in the parent, which stays put; in the list's own coordinates the reading would shift
// with every scroll step.
double LobbyList::pointerY() const {
    auto p = parent();
    return p ? p->mouseY() : 0;
}

// Can be called at any time: an id of 0 means no listener, and a stage that is already gone is
// skipped.
void LobbyList::stopListening() {
    for (auto* id : {&dragListener_, &glideListener_}) {
        if (*id) removeEventListener(*id);
        *id = 0;
    }
    if (auto s = releaseOn_.lock(); s && releaseListener_) s->removeEventListener(releaseListener_);
    releaseListener_ = 0;
    releaseOn_.reset();
}

void LobbyList::onDown2(int index) {
    if (index < 0 || index >= nrelements()) return;
    // Ends a running glide and drops the listeners of an earlier press whose release never
    // arrived, so that no two sets run together.
    stopListening();
    // The window can place the list with setY() directly, so the model takes over the real
    // position before the press is measured from it.
    scroll_.setY(y());
    scroll_.press(index, pointerY());
    butTarget_ = taps_[static_cast<std::size_t>(index)];
    std::weak_ptr<LobbyList> weak = std::static_pointer_cast<LobbyList>(self());
    // A list that cannot scroll gets no drag listener, but the release below is still heard, so
    // its rows can be tapped.
    if (scroll_.canScroll())
        dragListener_ = addEventListener(events::kEnterFrame, [weak](platform::Event&) {
            if (auto me = weak.lock()) me->onDownEnter();
        });
    // The release may happen anywhere, on or off the list: the stage hears it.
    if (platform::Stage* st = stage()) {
        auto s = st->self();
        releaseOn_ = s;
        releaseListener_ = s->addEventListener(events::kMouseUp, [weak](platform::Event&) {
            if (auto me = weak.lock()) me->onUp2();
        });
    }
}

void LobbyList::onDownEnter() {
    scroll_.dragStep(pointerY());
    setY(scroll_.y());
}

void LobbyList::onUp2() {
    // Comes first, so the drag stops before the release is judged and the glide listener added
    // below isn't removed again.
    stopListening();
    const auto release = scroll_.release();
    if (release == ScrollingList::Release::Glide) {
        std::weak_ptr<LobbyList> weak = std::static_pointer_cast<LobbyList>(self());
        glideListener_ = addEventListener(events::kEnterFrame, [weak](platform::Event&) {
            if (auto me = weak.lock()) me->onEnter();
        });
    } else if (release == ScrollingList::Release::Tap) {
        // Moved into a local so that the function stays alive while it runs, even if the tap
        // rebuilds the list or a new press replaces butTarget_.
        auto tap = std::move(butTarget_);
        butTarget_ = nullptr;
        if (tap) tap();
    }
}

void LobbyList::onEnter() {
    // Off the stage the glide only pauses: its listener stays, and the steps go on once the list
    // is shown again.
    if (!onStage()) return;
    scroll_.glideStep();
    setY(scroll_.y());
    // Checked after the last position is applied, so the list reaches its resting place before the
    // listener goes.
    if (scroll_.phase() != ScrollingList::Phase::Gliding) {
        removeEventListener(glideListener_);
        glideListener_ = 0;
    }
}

// Chooses the action by the row's state at the time it was built. A window that left an action
// unset gets no reaction for that case; joining a table goes through the kit and needs none.
void LobbyList::b1clk2(const TableRow& row) {
    switch (tableRowTap(row)) {
    case TableTap::Nothing:
        if (tableActions_.goPass) tableActions_.goPass();
        break;
    case TableTap::RulesNotice:
        if (tableActions_.rulesNotice) tableActions_.rulesNotice(row);
        break;
    case TableTap::Join:
        kit_.state().navigation.NEXT_STEP = "lamasa";
        kit_.links().table().gotoTable(row.nr, "", true);
        break;
    case TableTap::Full:
        if (tableActions_.showInfo) tableActions_.showInfo(kit_.lang(kTableFullTextIndex));
        break;
    }
}

}  // namespace lobby::rows
