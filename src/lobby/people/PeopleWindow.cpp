/*
 * Shows one list of players with its title, tabs, page buttons and search panel, and hands taps on
 * to the owner through `Actions`. `fill` cuts and orders the list, makes a row per entry and
 * replaces the shared `puncteArray`, in which a tapped name is looked up afterwards. The title and
 * tabs are named later by `setUp`, which reads `tip` and `prieteniWindowTip`, so both must be in
 * place before its timer fires. Taps on the tabs do nothing until then. Callbacks that outlive a
 * call hold the window weakly and do nothing once it has gone.
 */
#include "lobby/people/PeopleWindow.h"

#include <algorithm>

#include "app/Scene.h"
#include "app/ScreenFit.h"
#include "app/textinput/TextDisplay.h"
#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "lobby/people/PeopleOrder.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"

namespace lobby {

namespace theme = app::ui::theme;
using people::ListKind;
using platform::Value;

namespace {

// The design: the tabs above the list's panel, the search button on their right, the page
// buttons beside the panel, the info lines in the bottom bar.
constexpr double kTabX = 150, kTabY = 80, kTabW = 200, kTabH = 46, kTabStep = 210;
constexpr double kPanelX = 150, kPanelY = 136, kPanelW = 740, kPanelH = 424;
constexpr double kPageX = 910, kUpY = 200, kDownY = 440, kPageSize = 64;
constexpr double kBottomBarY = 566;
// As in the rooms window: the list's parent drawn 2.5 times its size and the list 0.61 times
// that, so that three rows fill the visible area.
constexpr double kViewportScale = 2.5, kListScale = 0.61;
// The list's top left corner on the design: 150 + 16 = 166 and 136 + 6 = 142. A row is drawn at
// 2.5 x 0.61 = 1.525 times its size, so its 466 become about 711 and end near 877, inside the
// panel's edge at 890. Three steps of 90 take about 412 of the panel's 424.
constexpr double kListScreenX = kPanelX + 16, kListScreenY = kPanelY + 6;
constexpr double kListX = 0;
// The search panel.
constexpr double kSearchW = 560, kSearchH = 330;
// On the 1088 x 640 design this centres the panel at x 264, y 155.
constexpr double kSearchX = (app::kDesignWidth - kSearchW) / 2, kSearchY = (app::kDesignHeight - kSearchH) / 2;

// Any language other than "ro" gets the English texts written in this file; the texts fetched
// through `lang` do not depend on this test.
bool romanian(const app::WindowKit& kit) { return kit.state().identity.limba == "ro"; }

// The first `most` entries of a list, in their received order.
Value firstEntries(const Value& list, int most) {
    // The cut is made before the list is ordered, so an entry beyond the limit is dropped however
    // many points or messages it has.
    if (list.size() <= static_cast<std::size_t>(most)) return list;
    Value cut = Value::array();
    for (const Value& entry : list.arrayRef()) {
        if (cut.size() == static_cast<std::size_t>(most)) break;
        cut.push(entry);
    }
    return cut;
}

// A triangle pointing up or down in the middle of a page button.
void addArrow(app::ui::Button& button, bool pointsUp) {
    auto arrow = std::make_shared<platform::Shape>();
    auto& g = arrow->graphics();
    // The arrow scales with the button. For a side of 64, m is 32 and h about 14.1, so the upward
    // arrow has its tip at y 17.9, its base at y 43.3 and reaches 16.9 to either side of the
    // middle.
    const double s = button.buttonWidth(), m = s / 2, h = s * 0.22;
    g.beginFill(theme::kButtonText);
    if (pointsUp) {
        g.moveTo(m, m - h);
        g.lineTo(m + h * 1.2, m + h * 0.8);
        g.lineTo(m - h * 1.2, m + h * 0.8);
    } else {
        g.moveTo(m, m + h);
        g.lineTo(m + h * 1.2, m - h * 0.8);
        g.lineTo(m - h * 1.2, m - h * 0.8);
    }
    g.endFill();
    // The arrow lies over the button's face; without this it could take the taps meant for the
    // button.
    arrow->setMouseEnabled(false);
    button.addChild(arrow);
}

}  // namespace

// --- the tab ---------------------------------------------------------------------------------

std::shared_ptr<PeopleTab> PeopleTab::create(double width, double height, Handler onClick) {
    std::shared_ptr<PeopleTab> tab(new PeopleTab(width, height));
    tab->build();
    tab->setOnClick(std::move(onClick));
    // This comes after `build` because `setState` draws on the face and formats the label, and
    // both must exist by then.
    tab->setState(1);
    return tab;
}

// The face and the label colour both depend on the state, so they are renewed together. The
// label's size follows the tab's height: a height of 46 gives 18.4.
void PeopleTab::setState(int state) {
    state_ = state;
    drawFace(face_->graphics(), pressed());
    label_->setTextFormat(app::ui::labelFormat(
        {.size = h_ * 0.4, .color = state == 2 ? theme::kButtonText : theme::kButtonTop, .bold = true,
         .align = platform::TextAlign::Center}));
}

// Selected: the gold face of the house's buttons; idle: a dark face with a gold rim.
void PeopleTab::drawFace(platform::Graphics& g, bool pressed) const {
    // A selected tab passes false whatever `pressed` says, so holding it down shows no change, in
    // keeping with `tabTapped`, which ignores it.
    if (state_ == 2) return Button::drawFace(g, false);
    g.clear();
    g.lineStyle(2, theme::kPanelRim);
    g.beginFill(pressed ? theme::kPanelTop : theme::kFeltBar);
    g.drawRoundRect(0, 0, w_, h_, theme::kButtonCorner * 2);
    g.endFill();
}

// --- the search panel ------------------------------------------------------------------------

std::shared_ptr<SearchPanel> SearchPanel::create() {
    auto p = std::make_shared<SearchPanel>();
    p->build();
    return p;
}

void SearchPanel::build() {
    setName("cautare");
    // The blocker goes in first, beneath the panel and its controls, and covers the whole design
    // to keep taps from the window behind while the search is open.
    back = app::ui::makeBlocker(app::kDesignWidth, app::kDesignHeight, theme::kBlockerAlpha);
    back->setName("back");
    addChild(back);
    auto panel = app::ui::makePanel(kSearchW, kSearchH);
    panel->setPosition(kSearchX, kSearchY);
    addChild(panel);
    txt = app::ui::addLabel(*this, "txt", kSearchX, kSearchY + 22, kSearchW,
                  {.size = 24, .color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Center});
    txt2 = app::ui::addLabel(*this, "txt2", kSearchX + 40, kSearchY + 78, kSearchW - 80, {.size = 17, .color = theme::kText});
    nume = app::ui::TextInput::create(kSearchW - 80);
    nume->setName("nume");
    nume->setPosition(kSearchX + 40, kSearchY + 112);
    addChild(nume);
    txt3 = app::ui::makeHtmlLabel("", kSearchW - 80, 60, {.size = 14, .color = theme::kText});
    txt3->setName("txt3");
    txt3->setPosition(kSearchX + 40, kSearchY + 160);
    addChild(txt3);
    but = app::ui::Button::create("", 240, 52);
    but->setName("but");
    but->setPosition(kSearchX + (kSearchW - 240) / 2, kSearchY + kSearchH - 78);
    addChild(but);
    xbut = app::ui::CloseButton::create();
    xbut->setName("xbut");
    xbut->setPosition(kSearchX + kSearchW - theme::kCloseSize / 2 - 6, kSearchY - theme::kCloseSize / 2 + 6);
    addChild(xbut);
}

// --- the window ------------------------------------------------------------------------------

PeopleWindow::PeopleWindow(app::WindowKit& kit, platform::PictureLoader* pictures, Actions actions)
    : app::Window(kit), pictures_(pictures), actions_(std::move(actions)), setUpTimer_(kit.scene().env().timers) {}

std::shared_ptr<PeopleWindow> PeopleWindow::create(app::WindowKit& kit, platform::PictureLoader* pictures,
                                                   Actions actions) {
    return built(new PeopleWindow(kit, pictures, std::move(actions)));
}

// What the window's first frame does: the parts drawn and wired, `b4` and the search panel
// hidden, the search labels, and the set-up armed.
void PeopleWindow::build() {
    // The order of these calls is also the drawing order: the background lies under the list and
    // the tabs, and the search panel covers them. `addSearch` must follow `addTabs` because it
    // also labels `b3`, which is made there.
    setName("prieteniWin");
    addBackground();
    addList();
    addTabs();
    addSearch();
    infoTxt = app::ui::addLabel(*this, "infoTxt", kPanelX, kBottomBarY + 6, kPanelW,
                      {.size = 18, .color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Center});
    txt2 = app::ui::addLabel(*this, "txt2", kPanelX, kBottomBarY + 34, kPanelW,
                   {.size = 15, .color = theme::kText, .align = platform::TextAlign::Center});
    std::weak_ptr<PeopleWindow> weak = std::static_pointer_cast<PeopleWindow>(self());
    setUpTimer_.once(kSetUpMs, [weak] {
        // A window taken off the stage before the timer fires is not set up, even if something
        // still holds it, so it can't hide a loading sign that belongs to a later window.
        if (auto me = weak.lock(); me && me->onStage()) me->setUp();
    });
}

void PeopleWindow::addBackground() {
    background_.addTo(*this, kBottomBarY);
    txt = app::ui::addLabel(*this, "txt", (app::kDesignWidth - 600) / 2, 18, 600,
                  {.size = 26, .color = theme::kText, .bold = true, .align = platform::TextAlign::Center});
    auto panel = app::ui::makeWell(kPanelW, kPanelH);
    panel->setName("listBack");
    panel->setPosition(kPanelX, kPanelY);
    addChild(panel);
}

void PeopleWindow::addList() {
    cambuts = rows::LobbyList::create(kit(), rows::kPeopleListRules);
    cambuts->setScale(kListScale);
    auto viewport = rows::LobbyList::makeViewport(cambuts, PeopleRow::kWidth * kListScale, kListTop);
    viewport->setScale(kViewportScale);
    // The list rests at y 97 inside the viewport, which is 242.5 on the design, so the viewport is
    // raised by that much: 142 - 242.5 = -100.5. The first row then starts at y 142.
    viewport->setPosition(kListScreenX, kListScreenY - kListTop * kViewportScale);
    addChild(viewport);
    cambuts->setY(kListTop);
    std::weak_ptr<PeopleWindow> weak = std::static_pointer_cast<PeopleWindow>(self());
    up = app::ui::Button::create("", kPageSize, kPageSize, [weak] {
        if (auto me = weak.lock()) me->pageUp();
    });
    up->setName("up");
    up->setPosition(kPageX, kUpY);
    addArrow(*up, true);
    addChild(up);
    down = app::ui::Button::create("", kPageSize, kPageSize, [weak] {
        if (auto me = weak.lock()) me->pageDown();
    });
    down->setName("down");
    down->setPosition(kPageX, kDownY);
    addArrow(*down, false);
    addChild(down);
}

void PeopleWindow::addTabs() {
    std::weak_ptr<PeopleWindow> weak = std::static_pointer_cast<PeopleWindow>(self());
    auto tab = [&](const char* name, int which, double x) {
        auto t = PeopleTab::create(kTabW, kTabH, {});
        // The handler is set after the tab is made because it needs the tab itself. It keeps a
        // plain pointer: the tab owns the handler, so a shared pointer would make the tab keep
        // itself alive.
        t->setOnClick([weak, which, raw = t.get()] {
            if (auto me = weak.lock()) me->tabTapped(*raw, which);
        });
        t->setName(name);
        t->setPosition(x, kTabY);
        addChild(t);
        return t;
    };
    b1 = tab("b1", 1, kTabX);
    b2 = tab("b2", 2, kTabX + kTabStep);
    b4 = tab("b4", 4, kTabX + 2 * kTabStep);
    b4->setVisible(false);
    b3 = app::ui::Button::create("", 200, kTabH, [weak] {
        if (auto me = weak.lock()) me->openSearch();
    });
    b3->setName("b3");
    // The button ends level with the page buttons: 910 + 64 - 200 = 774, just right of `b4`, which
    // ends at 770.
    b3->setPosition(kPageX + kPageSize - 200, kTabY);
    addChild(b3);
}

void PeopleWindow::addSearch() {
    cautare = SearchPanel::create();
    cautare->setVisible(false);
    addChild(cautare);
    const std::string label = romanian(kit()) ? "Cauta Jucator" : "Search Player";
    b3->setLabel(label);
    cautare->txt->setText(label);
    cautare->but->setLabel(label);
    cautare->txt2->setText(romanian(kit()) ? "Introdu numele jucatorului cautat:" : "Write the username of the player:");
    cautare->nume->field()->setMaxChars(kNameLimit);
    std::weak_ptr<PeopleWindow> weak = std::static_pointer_cast<PeopleWindow>(self());
    cautare->but->setOnClick([weak] {
        if (auto me = weak.lock()) me->searchClicked();
    });
    cautare->xbut->setOnClick([weak] {
        if (auto me = weak.lock()) me->closeSearch();
    });
    // The press on the name field opens the text display, which is looked up through the kit of
    // the window at that moment.
    cautare->nume->field()->addEventListener(platform::events::kMouseDown, [weak](platform::Event&) {
        if (auto me = weak.lock()) app::TextDisplay::open(me->kit());
    });
}

// --- the list --------------------------------------------------------------------------------

Value PeopleWindow::fill(ListKind kind, const Value& list) {
    const Value received = firstEntries(list, kMostRows);
    const Value ordered = kind == ListKind::Inbox ? people::arangeAr2(received) : people::arangeAr(received);
    auto& s = kit().state();
    const table::seats::PictureHosts hosts{kit().config().imagesHost, kit().config().socialPictureHost};
    Value records = Value::object();
    rows_.clear();
    names_.clear();
    std::vector<rows::LobbyList::Row> made;
    std::weak_ptr<PeopleWindow> weak = std::static_pointer_cast<PeopleWindow>(self());
    int k = 0;
    for (const Value& listed : ordered.arrayRef()) {
        // On the top lists each entry first passes through `withOwnIdentity`; texts, pictures and
        // record are all made from the result, so the row and the card agree.
        const Value entry = kind == ListKind::Top ? people::withOwnIdentity(listed, s.identity) : listed;
        const std::string name = entry.text("username");
        const auto pictures = people::entryPictures(entry, hosts);
        auto row = PeopleRow::create(kit().scene().env().timers, pictures_, people::rowTexts(kind, entry, k, s.lists));
        if (kind == ListKind::Inbox && entry["nrmesaje"].toNumber() > 0) row->addNewMessagesSign();
        // The row reports by its position, so k must stay equal to its index in `made`. An entry
        // left out of the list must not advance it.
        row->onSettled([weak, k] {
            if (auto me = weak.lock()) me->cambuts->flattenRow(k);
        });
        made.push_back({row, [weak, name] {
                            if (auto me = weak.lock(); me && me->actions_.row) me->actions_.row(name);
                        },
                        true});
        // Records are keyed by username, the same text a tap hands on. Two entries with one name
        // would each have a row but share a single record.
        records.set(name, people::personRecord(entry, pictures.large));
        row->loadPic(pictures.small);  // its picture arrives on a later frame
        rows_.push_back(row);
        names_.push_back(name);
        ++k;
    }
    // The whole cache is replaced at once after the loop, so players of the list shown before can
    // no longer be found in it.
    s.lists.puncteArray = records;
    cambuts->setRows(std::move(made), kListX, kRowStep);
    // The caller gets the cut and ordered list with its entries as received, not the ones changed
    // by `withOwnIdentity`.
    return ordered;
}

void PeopleWindow::moveList(double by) {
    const double rowStep = kRowStep * kListScale;
    // The lowest position keeps one row step in view at the end of the list. With a height of 300
    // it is 97 - 300 + 54.9 = -148.1, so a page down from 97, which would reach -177.5, stops at
    // -148.1.
    const double lowest = kListTop - cambuts->height() + rowStep;
    kit().later([weak = std::weak_ptr<PeopleWindow>(std::static_pointer_cast<PeopleWindow>(self())), by, lowest] {
        auto me = weak.lock();
        if (!me) return;
        // The position is read when the move runs, not when the button was tapped, so two taps
        // before the next frame add up.
        const double y = me->cambuts->y() + by;
        // Moving back stops at the resting place of 97. For a very short list `lowest` lies beyond
        // that: a height of 40 gives 111.9, and the inner minimum holds the list at 97 instead of
        // pushing it down.
        me->cambuts->setY(by > 0 ? std::min(y, kListTop) : std::max(y, std::min(lowest, kListTop)));
    });
}

// Five rows at a time, in the list's own units as the list is drawn.
void PeopleWindow::pageUp() { moveList(kPageRows * kRowStep * kListScale); }
void PeopleWindow::pageDown() { moveList(-kPageRows * kRowStep * kListScale); }

// --- the set-up and the tabs -----------------------------------------------------------------

void PeopleWindow::setUp() {
    setUpDone_ = true;
    const auto& s = kit().state();
    if (s.switches.prieteniWindowTip == "top") {
        up->setVisible(false);
        b4->setVisible(true);
        txt->setText(lang(130));
        // A `tip` of 3, or any value but 1 and 2, selects the fourth tab, because the all-time
        // list has the tab number 4 but the `tip` 3.
        labelTabs(tip == 1 ? 1 : tip == 2 ? 2 : 4, 238, 237, 236);
    } else {
        const int titles[] = {131, 188};
        if (tip == 3) txt->setText(romanian(kit()) ? "Cautare" : "Search");
        else if (tip == 1 || tip == 2) txt->setText(lang(titles[tip - 1]));
        // Search results belong to neither tab, so 0 leaves both idle and either can be tapped to
        // leave the results.
        labelTabs(tip == 1 || tip == 2 ? tip : 0, 131, 188, 0);
    }
    kit().hideLoading();
}

void PeopleWindow::labelTabs(int selected, int first, int second, int fourth) {
    b1->setLabel(lang(first));
    b2->setLabel(lang(second));
    // A 0 means there is no fourth label, as on the friends, inbox and search lists, where `b4`
    // stays hidden.
    if (fourth) b4->setLabel(lang(fourth));
    b1->setState(selected == 1 ? 2 : 1);
    b2->setState(selected == 2 ? 2 : 1);
    b4->setState(selected == 4 ? 2 : 1);
}

void PeopleWindow::tabTapped(const PeopleTab& tab, int which) {
    // Before the set-up each tab is still idle, even the one for the list already shown, so the
    // state alone would let a tap ask for that list again.
    if (tab.state() != 1 || !setUpDone_) return;
    if (actions_.tab) actions_.tab(which);
}

// --- the search ------------------------------------------------------------------------------

void PeopleWindow::openSearch() {
    cautare->setVisible(true);
    // Closing the panel only hides it, so the last name and a possible no-results line are still
    // there and are replaced on each opening.
    cautare->nume->setText("");
    cautare->txt3->setText(romanian(kit())
                               ? "Vor fi afisate maxim 10 rezultate. Introdu un nume mai precis pentru o cautare mai exacta."
                               : "We'll only show the first 10 results. Type a more precise username for better results.");
}

void PeopleWindow::closeSearch() { cautare->setVisible(false); }

void PeopleWindow::searchClicked() {
    const std::string name = cautare->nume->text();
    // An empty name ends here, before the loading sign is shown, since no request would follow to
    // take it away.
    if (name.empty()) return;
    if (actions_.search) actions_.search(name);
    kit().showLoading();
}

void PeopleWindow::showNoResults() {
    // This takes the place of the hint in `txt3`; the typed name stays in the field, so the player
    // can correct it and search again.
    cautare->txt3->setText(romanian(kit()) ? "Nu am gasit nici un jucator cu acest nume." : "No players found.");
}

void PeopleWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    background_.fit(fit);
    app::stretchBackground(*cautare->back, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
    if (!fit.nuMaiFacResize) return;
    // The position is worked out from the design's 18 and not from where the title stands, so
    // repeated calls don't add up: an `offSetY` of 20 gives -2 each time.
    txt->setY(18 - fit.offSetY);
}

}  // namespace lobby
