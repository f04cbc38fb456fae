// Small value types that the table protocol's records share: a value shown as it was
// received (a number or a text), and a map keyed by table ids (the result's pots, hands and
// cards per winner).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "table/protocol/CardRecord.h"

namespace table::protocol {

using NumberOrText = std::variant<double, std::string>;

// Entries in the order the server sent them; ids are compared by value, so the key "5" of the
// server's map is found by the id 5.
template <typename T>
struct ById {
    std::vector<std::pair<double, T>> entries;

    const T* find(double id) const {
        for (const auto& [key, value] : entries)
            if (key == id) return &value;
        return nullptr;
    }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
};

}  // namespace table::protocol
