// The shared-object message decoder against hand-written bytes: one expansion budget for the
// whole message, however many events share it.
#include <gtest/gtest.h>

#include "platform/rtmp/RtmpSharedObjectMessage.h"
#include "platform/support/RtmpTestBytes.h"

using namespace platform;
using namespace rtmp_test;

namespace {

// A change event of one slot: an array of a 60000-byte text and `refs` references to it, a
// few bytes on the wire and 60 KB each for whoever walks the value.
Bytes heavyChange(const std::string& slot, int refs) {
    Bytes value = u8(0x0A) + be32(std::uint32_t(refs + 1)) + amfObject({{"s", amfString(std::string(60000, 's'))}});
    for (int i = 0; i < refs; ++i) value += u8(0x07) + be16(1);  // object 1: the array is object 0
    const Bytes body = utf8(slot) + value;
    return u8(4) + be32(std::uint32_t(body.size())) + body;
}

Bytes message(const Bytes& events) { return utf8("users") + be32(7) + be32(0) + be32(0) + events; }

}  // namespace

TEST(SharedObjectMessage, EventsShareOneExpansionBudget) {
    // 150 references of 60 KB: about 9 MB each, under the limit of 16 MB alone.
    auto one = decodeSharedObjectMessage(message(heavyChange("a", 150)));
    ASSERT_TRUE(one.ok()) << one.error().describe();
    ASSERT_EQ(one.value().events.size(), 1u);
    EXPECT_EQ(one.value().events[0].value.arrayRef().size(), 151u);

    auto two = decodeSharedObjectMessage(message(heavyChange("a", 150) + heavyChange("b", 150)));
    ASSERT_FALSE(two.ok());
    EXPECT_NE(two.error().message.find("larger than the limit"), std::string::npos) << two.error().message;
}
