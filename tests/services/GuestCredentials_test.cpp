// Guest names and passwords: their form, the even draw of digits and letters, and a failing
// random source.
#include <gtest/gtest.h>

#include <deque>
#include <regex>
#include <set>

#include "services/startup/GuestCredentials.h"

namespace services {
namespace {

// The returned source hands out the listed bytes in order and fails once they run out. The queue
// is shared, so copies of the function continue from the same position instead of starting again.
RandomBytes scripted(std::deque<std::uint8_t> bytes) {
    auto queue = std::make_shared<std::deque<std::uint8_t>>(std::move(bytes));
    return [queue](std::uint8_t* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (queue->empty()) return false;
            out[i] = queue->front();
            queue->pop_front();
        }
        return true;
    };
}

TEST(GuestCredentials, FormOfNamesAndPasswords) {
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        auto name = genereazaUname(false);
        auto password = genereazaUname(true);
        ASSERT_TRUE(name && password);
        EXPECT_TRUE(std::regex_match(*name, std::regex("play([0-9][a-tx-z]){4}"))) << *name;
        // The class a-t plus x-z holds 23 letters, which is the 23 the letter draw divides by.
        EXPECT_TRUE(std::regex_match(*password, std::regex("([0-9][a-tx-z]){4}"))) << *password;
        names.insert(*name);
    }
    // Four digit and letter pairs give 230^4 names, about 2.8 billion, so 200 draws should hardly
    // repeat.
    EXPECT_GT(names.size(), 195u) << "names come from a random source";
}

TEST(GuestCredentials, BytesThatWouldBiasTheDrawAreDrawnAgain) {
    // Digits: 250..255 are rejected (250 = 25 * 10). Letters: 253..255 (253 = 11 * 23).
    auto pw = genereazaUname(true, scripted({250, 255, 9, 253, 22, 0, 0, 11, 23, 5, 45, 1, 254}));
    ASSERT_TRUE(pw);
    // 9 -> '9', 22 -> 'z', 0 -> '0', 0 -> 'a', 11 -> '1', 23 -> 0 -> 'a', 5 -> '5', 45 -> 45 % 23 = 22 -> 'z'
    EXPECT_EQ(*pw, "9z0a1a5z");
}

TEST(GuestCredentials, AFailingSourceGivesNoCredentials) {
    // Three bytes cannot fill eight characters, so the result is empty, not a shortened name.
    EXPECT_FALSE(genereazaUname(false, scripted({1, 2, 3})));
    EXPECT_FALSE(genereazaUname(true, [](std::uint8_t*, std::size_t) { return false; }));
}

}  // namespace
}  // namespace services
