/*
 * Picks the unit by size and cuts with floor before the last division, so a number is never shown
 * larger than it is.
 */
#include "table/seats/PersonNumbers.h"

#include <cmath>

namespace table::seats {

namespace {
constexpr double kMillion = 1000000;
constexpr double kTenThousand = 10000;

platform::Value withUnit(double shortened, const char* unit) { return platform::numberToText(shortened) + unit; }
}  // namespace

platform::Value personNumber(double value) {
    // 1,999,999 gives 19 / 10, shown as 1.9 M.
    if (value >= kMillion) return withUnit(std::floor(value / 100000) / 10, " M");
    if (value >= kTenThousand) return withUnit(std::floor(value / 100) / 10, " k");
    return value;
}

platform::Value personNumber(const protocol::NumberOrText& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return personNumber(std::get<double>(value));
}

platform::Value ownChipsNumber(double value) {
    // 12,345 gives 1234 / 100, so 12.34 k where personNumber gives 12.3 k.
    if (value >= kTenThousand && value < kMillion) return withUnit(std::floor(value / 10) / 100, " k");
    return personNumber(value);
}

}  // namespace table::seats
