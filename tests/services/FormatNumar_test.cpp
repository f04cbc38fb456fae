/*
 * Checks formatNumar on a table of inputs: dots go between groups of three digits, while "-5000",
 * "abc" and "0.1" come back unchanged.
 */
#include <gtest/gtest.h>

#include "services/FormatNumar.h"

namespace services {
namespace {

TEST(FormatNumar, GroupsOfThree) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},           {"-5000", "-5000"},        {"abc", "abc"},
        {"999", "999"},       {"1000", "1.000"},         {"1234567", "1.234.567"},
        {"1234.5", "1.234.5"}, {"1000000", "1.000.000"}, {"12345678901", "12.345.678.901"},
        {"1234567890123", "1234.567.890.123"},  // the billions group is not split
        {"0.1", "0.1"},       {"100500", "100.500"},
    };
    // The input is printed on a mismatch, since the rows have no names.
    for (auto [in, out] : cases) EXPECT_EQ(formatNumar(in), out) << in;
}

}  // namespace
}  // namespace services
