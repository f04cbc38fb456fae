// The scene's windows as one table: every window field of the client is a WindowSlot that
// registers itself here with its window's rules, wherever its owner lives (the app frame, the
// services, the table, the lobby). The table closes them all in their declared order
// (`cleanWindows`), finds the windows other parts ask about by role, and holds the rows of the
// back navigation that the windows' openers declare.
//
// A window counts as shown when its field is set and the window is attached to the scene's
// displayed tree; a window removed by any route counts as closed even while its field still
// refers to it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"

namespace app {

class WindowTable;

// One window field: the window while it is shown (or last shown), and its rules.
class WindowSlotBase {
public:
    WindowSlotBase(WindowTable& table, const WindowRules& rules);
    virtual ~WindowSlotBase();
    WindowSlotBase(const WindowSlotBase&) = delete;
    WindowSlotBase& operator=(const WindowSlotBase&) = delete;

    const WindowRules& rules() const { return rules_; }
    Window* window() const { return window_.get(); }
    explicit operator bool() const { return window_ != nullptr; }
    bool shown() const;
    // Takes the window off its parent when it is shown; the field is cleared either way.
    void remove();
    void clear() { window_.reset(); }
    // As the closing of all windows closes it (only when it is shown).
    void closeByRule();

protected:
    std::shared_ptr<Window> window_;

private:
    friend class WindowTable;
    WindowTable* table_;  // null once the table is gone before the slot
    WindowRules rules_;
};

template <class W>
class WindowSlot : public WindowSlotBase {
public:
    using WindowSlotBase::WindowSlotBase;
    std::shared_ptr<W> get() const { return std::static_pointer_cast<W>(window_); }
    W* operator->() const { return static_cast<W*>(window_.get()); }
    void set(std::shared_ptr<W> window) { window_ = std::move(window); }
};

// What one press of the back button does when its condition holds: `act` returns GoOn when
// the press goes on with the rows after it.
enum class BackStep { Done, GoOn };
struct BackRow {
    int rank;               // its place in the order of priority (1 first)
    std::string_view what;  // what the press does, in words
    std::function<bool()> holds;
    std::function<BackStep()> act;
};

// A back row registered for as long as its owner lives.
class BackRowEntry {
public:
    BackRowEntry(WindowTable& table, BackRow row);
    ~BackRowEntry();
    BackRowEntry(const BackRowEntry&) = delete;
    BackRowEntry& operator=(const BackRowEntry&) = delete;
    const BackRow& row() const { return row_; }

private:
    friend class WindowTable;
    WindowTable* table_;  // null once the table is gone before the entry
    BackRow row_;
};

class WindowTable {
public:
    explicit WindowTable(const platform::DisplayObjectContainer& scene) : scene_(scene) {}
    // The slots and rows that outlive the table let go of it.
    ~WindowTable();
    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    // Set, attached to the scene's tree and on the stage.
    bool shown(const platform::DisplayObject* window) const;
    bool shown(WindowRole role) const;
    // The slot of a role, or null while no part declares one.
    WindowSlotBase* slot(WindowRole role) const;

    // `cleanWindows`: every slot with a place in the order, in that order, as its rule says.
    void cleanWindows();
    // The slots closed by cleanWindows, in their order; the back rows in theirs.
    std::vector<const WindowSlotBase*> closeOrder() const;
    std::vector<const BackRow*> backRows() const;

private:
    friend class WindowSlotBase;
    friend class BackRowEntry;
    std::vector<WindowSlotBase*> ordered() const;

    const platform::DisplayObjectContainer& scene_;
    std::vector<WindowSlotBase*> slots_;
    std::vector<BackRowEntry*> rows_;
};

}  // namespace app
