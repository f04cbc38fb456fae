/*
 * Checks the AMF0 reader and writer against fixed byte strings written in hex. One table of
 * vectors serves both directions, and separate tests cover the writers called by name, the switch
 * to AMF3, and input that must be refused. The refusal tests matter most for changes to the
 * reader: they bound nesting, claimed counts and growth through references, and require every
 * cut-off message to fail.
 */
#include <gtest/gtest.h>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/support/AmfVectors.h"
#include "platform/support/HexBytes.h"

using namespace platform;
using namespace testing_support;

namespace {

ValueObject typed(std::string className, ValueObject o) { return typedObject(std::move(className), std::move(o)); }

// The last field tells whether the writer must produce these same bytes. Several forms can decode
// to one value, as the two dates do, but a value has one written form, so the others are marked
// false.
std::vector<AmfVector> vectors() {
    return {
        {"number", "00 3f f0 00 00 00 00 00 00", Value(1.0), true},
        {"negative number", "00 c0 5e dd 2f 1a 9f be 77", Value(-123.456), true},
        {"false", "01 00", Value(false), true},
        {"true", "01 01", Value(true), true},
        {"string", "02 00 02 68 69", Value("hi"), true},
        {"non-ASCII string", "02 00 06 c8 99 69 c8 9b 69", Value("\xC8\x99i\xC8\x9Bi"), true},
        {"empty string", "02 00 00", Value(""), true},
        {"object", "03 00 01 61 00 3f f0 00 00 00 00 00 00 00 01 62 05 00 00 09",
         Value::object({{"a", 1}, {"b", nullptr}}), true},
        {"empty object", "03 00 00 09", Value::object(), true},
        {"null", "05", Value::null(), true},
        {"undefined", "06", Value(), true},
        {"ECMA array as object", "08 00 00 00 01 00 01 61 02 00 01 62 00 00 09", Value::object({{"a", "b"}}), false},
        {"strict array", "0a 00 00 00 02 00 3f f0 00 00 00 00 00 00 02 00 01 78", Value::array({1, "x"}), true},
        {"date", "0b 42 78 bc fe 56 80 00 00 00 00", Value::date(1700000000000.0), true},
        {"date with time zone", "0b 42 78 bc fe 56 80 00 00 ff c4", Value::date(1700000000000.0), false},
        {"unsupported", "0d", Value(), false},
        {"XML document", "0f 00 00 00 04 3c 61 2f 3e", Value("<a/>"), false},
        {"typed object", "10 00 03 46 6f 6f 00 01 6e 01 01 00 00 09", Value(typed("Foo", {{"n", true}})), true},
        {"reference", "0a 00 00 00 02 03 00 01 61 01 00 00 00 09 07 00 01",
         Value::array({Value::object({{"a", false}}), Value::object({{"a", false}})}), false},
        {"switch to AMF3", "11 04 05", Value(5), false},
        {"repeated key keeps first place", "03 00 01 61 01 00 00 01 62 01 00 00 01 61 01 01 00 00 09",
         Value::object({{"a", true}, {"b", false}}), false},
    };
}

// The extra byte 05 is the AMF0 null marker, a complete value by itself.
TEST(Amf0, DecodesEveryMarkerAndConsumesExactlyItsBytes) { expectEachDecodesExactly<Amf0Reader>(vectors(), '\x05'); }

TEST(Amf0, WritesEveryMarkerByteExactly) {
    expectEachWritten(vectors(), [](const Value& v) { return encodeAmf0(v); });
}

TEST(Amf0, ExplicitWriters) {
    Amf0Writer w;
    w.writeEcmaArray(ValueObject{{"z", 1}, {"a", "b"}});  // connect records keep their key order
    // The index is written as given, although no object with that number has been written so far.
    w.writeReference(3);
    w.writeUnsupported();
    w.writeXmlDocument("<a/>");
    w.writeAmf3(Value(5));
    // The class name is dropped: the bytes are 03 00 00 09, an anonymous empty object, where
    // writing the same value through encodeAmf0 would give marker 10 and the name.
    w.writeObject(typed("Ignored", {}));
    // Forces the long form, marker 0c with a four-byte length, for a text that would fit the short
    // one.
    w.writeLongString("ab");
    EXPECT_EQ(toHex(w.bytes()),
              toHex(hexBytes("08 00 00 00 02 00 01 7a 00 3f f0 00 00 00 00 00 00 00 01 61 02 00 01 62 00 00 09"
                             " 07 00 03  0d  0f 00 00 00 04 3c 61 2f 3e  11 04 05  03 00 00 09  0c 00 00 00 02 61 62")));
}

TEST(Amf0, LongStringsBeyond65535Bytes) {
    // 65535 is the largest length the two-byte field of marker 02 can hold. One byte more needs
    // marker 0C, whose length has four bytes.
    for (std::size_t len : {std::size_t{65535}, std::size_t{65536}}) {
        std::string text(len, 'q');
        std::string bytes = encodeAmf0(Value(text));
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), len > 65535 ? 0x0C : 0x02);
        auto r = decodeAmf0(bytes);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().stringRef(), text);
    }
}

TEST(Amf0, ValuesAmf0CannotHoldGoThroughAmf3) {
    Value bytes = Value::bytes({1, 2, 3});
    // 11 switches to AMF3, 0c is its byte array marker, and 07 is the length 3 shifted left by one
    // with the low bit set for inline data.
    EXPECT_EQ(toHex(encodeAmf0(bytes)), "11 0c 07 01 02 03");
    // AMF0 stores key lengths in two bytes, so a key of 70000 bytes does not fit and the whole
    // object goes out as AMF3.
    Value longKey = Value::object({{std::string(70000, 'k'), 1}});
    std::string encoded = encodeAmf0(longKey);
    EXPECT_EQ(static_cast<unsigned char>(encoded[0]), 0x11);
    auto r = decodeAmf0(encoded);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), longKey);
}

TEST(Amf0, RefusesBadInput) {
    // Each row gives a name, the input, a part of the message and the byte offset of the error. A
    // bad reference is reported at its marker, as offset 5 behind a five-byte array header. An
    // impossible count is reported just after it was read: the huge array claims 4294967295
    // elements with two bytes left.
    const std::vector<AmfRefusal> cases = {
        {"movie clip", "04", "movie clip", 0},
        {"record set", "0e", "record set", 0},
        {"object end alone", "09", "object end", 0},
        {"unknown marker", "12", "unknown AMF0 marker", 0},
        {"reference out of range", "0a 00 00 00 01 07 00 01", "out of range", 5},
        {"reference into itself", "03 00 01 61 07 00 00 00 00 09", "cycle", 4},
        {"huge strict array", "0a ff ff ff ff 05 05", "exceeds the data", 5},
        {"huge long string", "0c ff ff ff ff 61", "end of data", 5},
        {"empty input", "", "end of data", 0},
        {"trailing bytes", "05 05", "trailing", 1},
    };
    expectEachRefused(cases, [](std::string_view b) { return decodeAmf0(b); });
}

TEST(Amf0, NestingIsCappedAt64Levels) {
    // Builds one-element strict arrays inside each other around a null. The format has no end
    // marker for them, so only openings are repeated. The null does not count as a level: 64
    // arrays pass and 65 fail.
    auto nested = [](int levels) {
        std::string bytes;
        for (int i = 0; i < levels; ++i) bytes += hexBytes("0a 00 00 00 01");
        return bytes + hexBytes("05");
    };
    EXPECT_TRUE(decodeAmf0(nested(64)).ok());
    auto r = decodeAmf0(nested(65));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("nesting"), std::string::npos);
    // Far deeper input fails the same way, without exhausting the stack.
    EXPECT_FALSE(decodeAmf0(nested(100000)).ok());
}

TEST(Amf0, AReferencedObjectCountsItsHeightWhereItIsPlaced) {
    // The pieces are the opening of a one-element array, a null leaf, and a reference to object 0.
    expectReferencesCountTheirHeight<Amf0Reader>(hexBytes("0a 00 00 00 01"), hexBytes("05"), hexBytes("07 00 00"));
}

TEST(Amf0, ReferencesCannotMultiplyTheDecodedSizeWithoutBound) {
    // Each level is an array holding the previous one twice, by reference: a few bytes make a
    // value of 2^40 leaves.
    std::string bytes = hexBytes("0a 00 00 00 02 05 05");
    for (std::uint16_t i = 0; i < 40; ++i) {
        bytes += hexBytes("0a 00 00 00 02 07");
        bytes += std::string{char(i >> 8), char(i & 0xFF)};
        bytes += hexBytes("07");
        bytes += std::string{char(i >> 8), char(i & 0xFF)};
    }
    // The arrays are separate top-level values, so one reader must take them all: the reference
    // table carries over from one readValue to the next.
    Amf0Reader reader(bytes);
    bool failed = false;
    while (!reader.atEnd() && !failed) failed = !reader.readValue().ok();
    EXPECT_TRUE(failed);
}

TEST(Amf0, EveryTruncationOfAValidMessageFails) {
    Amf0Writer w;
    w.writeEcmaArray(ValueObject{{"app", "lobby"}, {"n", 2.5}});
    w.writeValue(Value::object({{"list", Value::array({1, "\xC8\x99", Value::date(5), Value::null()})},
                                {"t", Value(typed("T", {{"x", std::string(300, 'x')}}))}}));
    w.writeAmf3(Value::object({{"k", Value::array({1, 2})}, {"b", Value::bytes({9})}}));
    w.writeLongString("long");
    const std::string full = w.bytes();
    // Reads the four values written above and requires that nothing is left. A cut exactly between
    // two values fails as well, because the next readValue then meets the end of the data.
    auto readsAllFour = [](std::string_view bytes) {
        Amf0Reader reader(bytes);
        for (int i = 0; i < 4; ++i)
            if (!reader.readValue().ok()) return false;
        return reader.atEnd();
    };
    ASSERT_TRUE(readsAllFour(full));
    for (std::size_t cut = 0; cut < full.size(); ++cut)
        EXPECT_FALSE(readsAllFour(std::string_view(full).substr(0, cut))) << "cut at " << cut;
}

}  // namespace
