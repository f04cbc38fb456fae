// The scrolling list of the lobby `cambut_109`, a window part shared by the table list of the
// rooms window, the tournaments list and the people lists. It builds its rows from records
// (table slots `add2`, tournament entries `add3`, or rows made by its user), draws each row
// once into a picture (`toBitmap2`), follows the finger one frame at a time while pressed
// (`onDown2`, `onDownEnter`, `onUp2`), glides and snaps onto its ends (`onEnter`), and turns
// a tap into the row's action (`b1clk2` for table rows). The rules of the movement are
// ScrollingList's; the list object itself is what scrolls (`scroll_mc`), in the coordinates
// of its parent, the viewport made by makeViewport().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/rows/ScrollingList.h"
#include "lobby/rows/TableRowRules.h"
#include "platform/Value.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {
class WindowKit;
}

namespace lobby::rows {

class LobbyList : public platform::Sprite {
public:
    // What a tap on a table row asks of the window that shows the list.
    struct TableActions {
        std::function<void(const TableRow&)> rulesNotice;   // createNoticeRegula
        std::function<void()> goPass;                       // a private table: no way in
        std::function<void(const std::string&)> showInfo;   // the window's info line
    };
    // A tap on a tournament row: its container values.
    using DetailsAction = std::function<void(const platform::Value& row)>;

    // One row a user of the list made: its clip (drawn into a picture here) and its tap. A live
    // row keeps its clip as it is until flattenRow() (a row whose picture is still loading).
    struct Row {
        platform::DisplayObjectPtr clip;
        std::function<void()> tap;
        bool live = false;
    };

    static std::shared_ptr<LobbyList> create(app::WindowKit& kit, ScrollRules rules = kLobbyListRules);
    ~LobbyList() override;

    // A holder for the list whose coordinates are the list's parent's: the list in it, masked
    // to the visible area from `visibleTop` (where the window rests the list, at most the
    // rules' start) to the rules' bottom edge, `width` wide.
    static platform::SpritePtr makeViewport(const std::shared_ptr<LobbyList>& list, double width, double visibleTop);

    // Rebuilds from the `roomSlot` list in ascending `roomId`: the highest table comes first.
    void add2(const platform::ValueArray& slots);
    // Rebuilds from the `tournamentEntry` list and marks the list as the tournaments list.
    void add3(const platform::ValueArray& entries);
    // Rebuilds from rows made elsewhere, each placed at `x`, `spacing` below the one before.
    void setRows(std::vector<Row> rows, double x, double spacing = kRowSpacing);
    // Draws a live row's clip into its picture now; nothing for a row drawn already.
    void flattenRow(int index);

    // The tap on a table row.
    void b1clk2(const TableRow& row);

    void setTableActions(TableActions actions) { tableActions_ = std::move(actions); }
    void setDetailsAction(DetailsAction action) { details_ = std::move(action); }

    int nrelements() const { return static_cast<int>(containers_.size()); }
    const std::string& tipulListei() const { return tipulListei_; }
    const ScrollingList& scrolling() const { return scroll_; }
    // The row containers, their values (table rows: `tableRow`; tournament rows: `rowValues`)
    // and faces, top first.
    const platform::SpritePtr& row(int index) const { return containers_.at(static_cast<std::size_t>(index)); }
    const TableRow& tableRow(int index) const { return tableRows_.at(static_cast<std::size_t>(index)); }
    const platform::Value& rowValues(int index) const { return rowValues_.at(static_cast<std::size_t>(index)); }
    RowFace rowFace(int index) const { return faces_.at(static_cast<std::size_t>(index)); }
    bool pressed() const { return scroll_.phase() == ScrollingList::Phase::Pressed; }
    bool gliding() const { return glideListener_ != 0; }

private:
    LobbyList(app::WindowKit& kit, ScrollRules rules) : kit_(kit), scroll_(rules), rules_(rules) {}
    void clearRows();
    void addRow(const platform::DisplayObjectPtr& clip, RowFace face, double x, std::function<void()> tap,
                double spacing = kRowSpacing, bool live = false);
    void finishRows();
    // Draws the clip into a picture placed where the clip stood in the container.
    void toBitmap2(const platform::DisplayObjectPtr& clip, platform::Sprite& container);

    void onDown2(int index);
    void onDownEnter();
    void onUp2();
    void onEnter();
    void stopListening();
    double pointerY() const;

    app::WindowKit& kit_;
    ScrollingList scroll_;
    ScrollRules rules_;
    std::string tipulListei_;
    TableActions tableActions_;
    DetailsAction details_;
    std::vector<platform::SpritePtr> containers_;
    std::vector<std::function<void()>> taps_;
    std::vector<platform::DisplayObjectPtr> liveClips_;  // per row: its clip while it is live
    std::vector<RowFace> faces_;
    std::vector<TableRow> tableRows_;
    std::vector<platform::Value> rowValues_;
    // The pressed row's tap, kept through a rebuild while the finger is down.
    std::function<void()> butTarget_;
    platform::ListenerId dragListener_ = 0, glideListener_ = 0, releaseListener_ = 0;
    std::weak_ptr<platform::DisplayObject> releaseOn_;  // the stage that hears the release
};

using LobbyListPtr = std::shared_ptr<LobbyList>;

}  // namespace lobby::rows
