/*
 * Pins the remoting packet codec to literal bytes in both directions, so a symmetric mistake in
 * encoder and decoder cannot cancel out. Packets are built by the encoder or spelled out in hex,
 * decoded, and checked field by field; a decoded message is also encoded and read again. Other
 * cases hold the rules of refusal: truncated, trailing or wrongly versioned input gives an error,
 * and object references stay inside one body. Reply targets are parsed separately from packets.
 */
#include <gtest/gtest.h>

#include "platform/amf/RemotingEnvelope.h"
#include "platform/support/HexBytes.h"

using namespace platform;
using testing_support::hexBytes;
using testing_support::toHex;

namespace {

TEST(RemotingEnvelope, RequestBytes) {
    // The argument list is an AMF0 strict array (0a, count 1), and its element switches to AMF3
    // with 11. The keyed object goes out as an AMF3 associative array (09 01) closed by an empty
    // key (01). The body length 1c is 28: 5 bytes of array header plus 23 from the switch marker
    // onward.
    std::string bytes = encodeRemotingRequest("UsersService.getTop", "/1", ValueArray{Value::object({{"uid", 7}, {"cod", "c0de123"}})});
    EXPECT_EQ(toHex(bytes), toHex(hexBytes("00 03  00 00  00 01"
                                           " 00 13 55 73 65 72 73 53 65 72 76 69 63 65 2e 67 65 74 54 6f 70"
                                           " 00 02 2f 31  00 00 00 1c"
                                           " 0a 00 00 00 01 11 09 01 07 75 69 64 04 07 07 63 6f 64 06 0f 63 30 64 65 31 32 33 01")));
    auto decoded = decodeRemotingMessage(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    ASSERT_EQ(decoded.value().bodies.size(), 1u);
    EXPECT_EQ(decoded.value().bodies[0].value, Value::array({Value::object({{"uid", 7}, {"cod", "c0de123"}})}));
}

TEST(RemotingEnvelope, ReplyWithHeaderResultAndFault) {
    // A header, an AMF3 result and an AMF0 fault; lengths of -1 are accepted.
    std::string bytes = hexBytes(
        "00 03  00 01  00 01 68 01 00 00 00 02 01 01"
        " 00 02"
        " 00 0b 2f 31 2f 6f 6e 52 65 73 75 6c 74 00 04 6e 75 6c 6c ff ff ff ff 11 09 03 01 0a 0b 01 03 61 04 01 01"
        " 00 0b 2f 32 2f 6f 6e 53 74 61 74 75 73 00 00 00 00 00 00 03 00 04 63 6f 64 65 02 00 01 78 00 00 09");
    // The second body declares length 0 although its value takes 14 bytes, so the value's own
    // markers, not the declared length, decide where a body ends.
    auto r = decodeRemotingMessage(bytes);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    const RemotingMessage& m = r.value();
    EXPECT_EQ(m.version, 3);
    ASSERT_EQ(m.headers.size(), 1u);
    EXPECT_EQ(m.headers[0].name, "h");
    EXPECT_TRUE(m.headers[0].mustUnderstand);
    EXPECT_EQ(m.headers[0].value, Value(true));
    ASSERT_EQ(m.bodies.size(), 2u);
    EXPECT_EQ(m.bodies[0].target, "/1/onResult");
    EXPECT_EQ(m.bodies[0].response, "null");
    EXPECT_EQ(m.bodies[0].encoding, AmfEncoding::Amf3);
    EXPECT_EQ(m.bodies[0].value, Value::array({Value::object({{"a", 1}})}));
    EXPECT_EQ(m.bodies[1].target, "/2/onStatus");
    EXPECT_EQ(m.bodies[1].encoding, AmfEncoding::Amf0);
    EXPECT_EQ(m.bodies[1].value, Value::object({{"code", "x"}}));

    // Encoding what was read gives a packet that reads the same.
    auto again = decodeRemotingMessage(encodeRemotingMessage(m));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().bodies[0].value, m.bodies[0].value);
    EXPECT_EQ(again.value().bodies[1].value, m.bodies[1].value);
    EXPECT_EQ(again.value().headers[0].value, m.headers[0].value);

    // Each proper prefix must fail, including the empty one. The full length is left out because
    // it is the valid packet.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(decodeRemotingMessage(std::string_view(bytes).substr(0, cut)).ok()) << "cut at " << cut;
}

TEST(RemotingEnvelope, ReferencesDoNotCrossBodies) {
    // The second body refers to object 0, which belongs to the first body's table.
    std::string bytes = hexBytes(
        "00 03 00 00 00 02"
        " 00 01 61 00 00 00 00 00 04 03 00 00 09"
        " 00 01 62 00 00 00 00 00 03 07 00 00");
    auto r = decodeRemotingMessage(bytes);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("out of range"), std::string::npos);
}

TEST(RemotingEnvelope, RefusesBadPackets) {
    // The third case promises 65535 headers and supplies none, so the count alone must not be
    // believed. The last is a complete empty packet followed by one extra byte.
    const std::pair<const char*, const char*> cases[] = {
        {"", "end of data"},
        {"00 07 00 00 00 00", "version"},
        {"00 03 ff ff", "end of data"},
        {"00 03 00 00 00 00 05", "trailing"},
    };
    for (const auto& [hex, message] : cases) {
        SCOPED_TRACE(hex);
        auto r = decodeRemotingMessage(hexBytes(hex));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(message), std::string::npos) << r.error().message;
    }
}

TEST(RemotingEnvelope, ReplyTargets) {
    EXPECT_EQ(parseReplyTarget("/12/onResult")->callNumber, 12u);
    EXPECT_TRUE(parseReplyTarget("/12/onResult")->isResult);
    EXPECT_FALSE(parseReplyTarget("/3/onStatus")->isResult);
    // Each entry breaks one part of the form slash, unsigned number, slash, known suffix;
    // "//onResult" has no digits and "/-1/onStatus" has a sign.
    for (const char* bad : {"", "/", "/x/onResult", "/1/onFoo", "1/onResult", "//onResult", "/1", "/-1/onStatus"})
        EXPECT_FALSE(parseReplyTarget(bad).has_value()) << bad;
}

}  // namespace
