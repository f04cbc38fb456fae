#include "lobby/people/PeopleOrder.h"

#include <string_view>
#include <utility>

namespace lobby::people {

using platform::Value;

namespace {

// A comparison with a missing or non-numeric value is false (NaN compares false).
bool fewer(const Value& a, const Value& b) { return a.toNumber() < b.toNumber(); }

// The number 0, the text "0" or the empty text: the loose equality of the records.
bool nothing(const Value& v) { return v.looseEquals(Value(0)); }

// For each position, each later entry that should stand before the one now there takes its
// place.
Value exchangeSort(Value list, std::string_view first, std::string_view second) {
    auto& items = list.mutableArray();
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Value& a = items[i];
            const Value& b = items[j];
            if (fewer(a[first], b[first]) || (nothing(a[first]) && fewer(a[second], b[second])))
                std::swap(items[i], items[j]);
        }
    return list;
}

}  // namespace

Value arangeAr(Value list) { return exchangeSort(std::move(list), "puncteazi", "puncte"); }

Value arangeAr2(Value list) { return exchangeSort(std::move(list), "nrmesaje", "idu"); }

}  // namespace lobby::people
