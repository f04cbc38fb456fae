/*
 * Keeps the register of window slots and back rows, which enter themselves on construction and
 * leave on destruction. The register holds plain pointers and owns neither. Either side may go
 * first: a dying table clears the back pointers, so later destructors skip the erase. Closing and
 * back navigation work on sorted copies, leaving registration order untouched.
 */
#include "app/windows/WindowTable.h"

#include <algorithm>

namespace app {

WindowSlotBase::WindowSlotBase(WindowTable& table, const WindowRules& rules) : table_(&table), rules_(rules) {
    table_->slots_.push_back(this);
}

WindowSlotBase::~WindowSlotBase() {
    if (table_) std::erase(table_->slots_, this);
}

// False once the table is gone; `remove` then only clears the field and `closeByRule` does
// nothing.
bool WindowSlotBase::shown() const { return table_ && table_->shown(window_.get()); }

void WindowSlotBase::remove() {
    if (shown()) window_->removeFromParent();
    window_.reset();
}

void WindowSlotBase::closeByRule() {
    // A window that isn't shown keeps its field as it was, unlike in `remove`.
    if (!shown()) return;
    auto keep = window_;  // the window's own close may clear the field on its way
    if (rules_.closeBy == CloseBy::Remove) keep->removeFromParent();
    else keep->kill();
    if (rules_.closeBy != CloseBy::OwnCloseKeepsField) window_.reset();
}

BackRowEntry::BackRowEntry(WindowTable& table, BackRow row) : table_(&table), row_(std::move(row)) {
    table_->rows_.push_back(this);
}

BackRowEntry::~BackRowEntry() {
    if (table_) std::erase(table_->rows_, this);
}

WindowTable::~WindowTable() {
    for (WindowSlotBase* s : slots_) s->table_ = nullptr;
    for (BackRowEntry* r : rows_) r->table_ = nullptr;
}

bool WindowTable::shown(const platform::DisplayObject* w) const {
    // The scene itself is ruled out explicitly, so it never counts as one of its own windows.
    return w && w != &scene_ && scene_.contains(w) && w->onStage();
}

WindowSlotBase* WindowTable::slot(WindowRole role) const {
    // None is the default role, so it identifies no slot. For other roles the first registered
    // match wins.
    if (role == WindowRole::None) return nullptr;
    for (WindowSlotBase* s : slots_)
        if (s->rules().role == role) return s;
    return nullptr;
}

bool WindowTable::shown(WindowRole role) const {
    const WindowSlotBase* s = slot(role);
    return s && s->shown();
}

std::vector<WindowSlotBase*> WindowTable::ordered() const {
    std::vector<WindowSlotBase*> order;
    for (WindowSlotBase* s : slots_)
        if (s->rules().closeOrder > 0) order.push_back(s);
    // Stable, so equal places keep registration order: places 2, 0, 1, 2 give 1, then both 2s as
    // registered, with 0 left out.
    std::stable_sort(order.begin(), order.end(),
                     [](auto* a, auto* b) { return a->rules().closeOrder < b->rules().closeOrder; });
    return order;
}

std::vector<const WindowSlotBase*> WindowTable::closeOrder() const {
    auto order = ordered();
    return {order.begin(), order.end()};
}

void WindowTable::cleanWindows() {
    for (WindowSlotBase* s : ordered()) s->closeByRule();
}

std::vector<const BackRow*> WindowTable::backRows() const {
    std::vector<const BackRow*> rows;
    // The pointers lead into the entries, so they're valid only while those live.
    for (const BackRowEntry* r : rows_) rows.push_back(&r->row());
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->rank < b->rank; });
    return rows;
}

}  // namespace app
