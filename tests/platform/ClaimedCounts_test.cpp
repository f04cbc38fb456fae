// Decoders of outside bytes against counts that claim much and deliver nothing: each level of
// nesting may claim as many items as there are bytes left, and memory must still follow the
// bytes given, not the sum of the claims.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/store/StoredValueCodec.h"
#include "platform/support/AllocationProbe.h"

using namespace platform;

namespace {

constexpr std::uint32_t kClaim = 256 * 1024;
constexpr int kLevels = 30;

std::string be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string u29(std::uint32_t v) {  // values below 2^21 only
    if (v < 0x80) return {char(v)};
    if (v < 0x4000) return {char(0x80 | (v >> 7)), char(v & 0x7F)};
    return {char(0x80 | (v >> 14)), char(0x80 | ((v >> 7) & 0x7F)), char(v & 0x7F)};
}
std::string varint(std::uint64_t v) {
    std::string out;
    for (; v >= 0x80; v >>= 7) out.push_back(char((v & 0x7F) | 0x80));
    out.push_back(char(v));
    return out;
}

struct Case {
    const char* name;
    std::string prefix;  // before the levels
    std::string level;   // one level of nesting that claims kClaim items
    std::function<bool(std::string_view)> decodes;
};

}  // namespace

TEST(ClaimedCounts, NestedClaimsDoNotReserveMemoryTheBytesDoNotBack) {
    const Case cases[] = {
        {"AMF0 strict array", "", "\x0a" + be32(kClaim), [](std::string_view b) { return decodeAmf0(b).ok(); }},
        {"AMF3 dense array", "", "\x09" + u29(kClaim << 1 | 1) + "\x01",
         [](std::string_view b) { return decodeAmf3(b).ok(); }},
        {"AMF3 object vector", "", "\x10" + u29(kClaim << 1 | 1) + std::string("\x00\x01", 2),
         [](std::string_view b) { return decodeAmf3(b).ok(); }},
        {"stored value array", "\x01", "\x06" + varint(kClaim),
         [](std::string_view b) { return decodeStoredValue(b).has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.prefix;
        for (int i = 0; i < kLevels; ++i) bytes += c.level;
        bytes += std::string(kClaim, '\xff');  // no decoder takes 0xff as the start of a value
        testing_support::AllocationProbe probe;
        EXPECT_FALSE(c.decodes(bytes));
        EXPECT_LT(probe.peakBytes(), 4 * bytes.size()) << "for " << bytes.size() << " bytes of input";
    }
}
