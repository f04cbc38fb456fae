/*
 * Checks the AMF3 reader and writer against fixed byte strings written in hex, with one table of
 * vectors for both directions. AMF3 packs integers into a variable width and replaces repeated
 * strings, objects and class layouts by references, so many rows exist for width boundaries and
 * reference tables. Further tests refuse malformed input and bound nesting and decoded size. The
 * last ones cut a valid message at every length and send a mixed value through both directions.
 */
#include <gtest/gtest.h>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/support/AmfVectors.h"
#include "platform/support/HexBytes.h"

using namespace platform;
using namespace testing_support;

namespace {

Value typed(std::string className, ValueObject o) { return Value(typedObject(std::move(className), std::move(o))); }

// As the last field, true asks the writer for exactly these bytes; false marks a form that is just
// read. A U29 integer holds seven bits in each of its first three bytes, with the high bit set
// when more follow, and eight bits in a fourth. So 0x80 becomes 81 00, and -1 fills all 29 bits as
// ff ff ff ff. Values outside -2^28 to 2^28 - 1 go out as doubles, and so does negative zero,
// whose sign an integer would lose.
std::vector<AmfVector> vectors() {
    // The low bit of a length or header tells inline data from a reference: 05 is 2 << 1 | 1, a
    // text of two bytes, while 06 00 names string 0. Object headers hold more flags below the
    // sealed member count: 23 is 2 << 4 | 3, two sealed members and no dynamic ones, and 0b is a
    // dynamic object with none sealed. An empty name ends the dynamic members, so an empty key has
    // to be sealed, as header 13 does.
    return {
        {"undefined", "00", Value(), true},
        {"null", "01", Value::null(), true},
        {"false", "02", Value(false), true},
        {"true", "03", Value(true), true},
        // Every U29 width boundary.
        {"integer 0", "04 00", Value(0), true},
        {"integer 0x7F", "04 7f", Value(0x7F), true},
        {"integer 0x80", "04 81 00", Value(0x80), true},
        {"integer 0x3FFF", "04 ff 7f", Value(0x3FFF), true},
        {"integer 0x4000", "04 81 80 00", Value(0x4000), true},
        {"integer 0x1FFFFF", "04 ff ff 7f", Value(0x1FFFFF), true},
        {"integer 0x200000", "04 80 c0 80 00", Value(0x200000), true},
        {"integer 0xFFFFFFF", "04 bf ff ff ff", Value(0xFFFFFFF), true},
        {"0x10000000 as a double", "05 41 b0 00 00 00 00 00 00", Value(0x10000000), true},
        {"integer -1", "04 ff ff ff ff", Value(-1), true},
        {"integer -2^28", "04 c0 80 80 00", Value(-268435456), true},
        {"-2^28-1 as a double", "05 c1 b0 00 00 01 00 00 00", Value(-268435457.0), true},
        {"call id as a double", "05 42 78 bc fe 56 87 b0 00", Value(1700000000123.0), true},
        {"fraction", "05 3f f8 00 00 00 00 00 00", Value(1.5), true},
        {"negative zero as a double", "05 80 00 00 00 00 00 00 00", Value(-0.0), true},
        {"string", "06 05 68 69", Value("hi"), true},
        {"empty string", "06 01", Value(""), true},
        {"non-ASCII string", "06 0d c8 99 69 c8 9b 69", Value("\xC8\x99i\xC8\x9Bi"), true},
        {"string reference", "09 05 01 06 05 68 69 06 00", Value::array({"hi", "hi"}), true},
        {"empty string is not referenced", "09 05 01 06 01 06 01", Value::array({"", ""}), true},
        {"XML document", "07 09 3c 61 2f 3e", Value("<a/>"), false},
        {"XML", "0b 09 3c 61 2f 3e", Value("<a/>"), false},
        {"date", "08 01 42 78 bc fe 56 87 b0 00", Value::date(1700000000123.0), true},
        {"date reference", "09 05 01 08 01 3f e0 00 00 00 00 00 00 08 02", Value::array({Value::date(0.5), Value::date(0.5)}), false},
        {"dense array", "09 05 01 04 01 04 02", Value::array({1, 2}), true},
        {"empty array", "09 01 01", Value::array(), true},
        {"named array as object", "09 01 03 61 04 01 01", Value::object({{"a", 1}}), false},
        {"mixed array as object", "09 03 03 61 04 01 01 06 03 78", Value::object({{"a", 1}, {"0", "x"}}), false},
        {"anonymous object", "0a 0b 01 03 61 04 01 01", Value::object({{"a", 1}}), true},
        {"typed object with sealed members", "0a 23 07 46 6f 6f 03 78 03 79 04 01 04 02", typed("Foo", {{"x", 1}, {"y", 2}}), true},
        {"sealed and dynamic members", "0a 1b 07 46 6f 6f 03 78 04 01 03 79 04 02 01", typed("Foo", {{"x", 1}, {"y", 2}}), false},
        {"traits reference",
         "09 05 01 0a 23 07 46 6f 6f 03 78 03 79 04 01 04 02 0a 01 04 03 04 04",
         Value::array({typed("Foo", {{"x", 1}, {"y", 2}}), typed("Foo", {{"x", 3}, {"y", 4}})}), true},
        {"anonymous traits reference", "09 05 01 0a 0b 01 03 61 04 01 01 0a 01 03 62 04 02 01",
         Value::array({Value::object({{"a", 1}}), Value::object({{"b", 2}})}), true},
        {"object reference", "09 05 01 0a 0b 01 01 0a 02", Value::array({Value::object(), Value::object()}), false},
        {"empty key as a sealed member", "0a 13 01 01 04 01", Value::object({{"", 1}}), true},
        {"byte array", "0c 07 01 02 03", Value::bytes({1, 2, 3}), true},
        {"array collection", "0a 07 43 66 6c 65 78 2e 6d 65 73 73 61 67 69 6e 67 2e 69 6f 2e 41 72 72 61 79 43 6f 6c 6c 65 63 74 69 6f 6e 09 03 01 04 01",
         Value::array({1}), false},
        {"int vector", "0d 05 00 ff ff ff ff 00 00 00 01", Value::array({-1, 1}), false},
        {"uint vector", "0e 03 00 ff ff ff ff", Value::array({4294967295.0}), false},
        {"double vector", "0f 03 01 3f f8 00 00 00 00 00 00", Value::array({1.5}), false},
        {"object vector", "10 03 00 01 06 03 61", Value::array({"a"}), false},
    };
}

// The extra byte 01 is the AMF3 null marker, a complete value by itself.
TEST(Amf3, DecodesEveryMarkerAndConsumesExactlyItsBytes) { expectEachDecodesExactly<Amf3Reader>(vectors(), '\x01'); }

TEST(Amf3, WritesEveryMarkerByteExactly) {
    expectEachWritten(vectors(), [](const Value& v) { return encodeAmf3(v); });
}

TEST(Amf3, ExplicitWriters) {
    Amf3Writer w;
    w.writeArray(ValueObject{{"uid", 7}, {"cod", "abc"}, {"", 1}});  // an empty key cannot be sent
    // Named members come before the dense ones, although the header 03 already carries the dense
    // count of 1. The 01 between the two parts is the empty name that ends the first.
    w.writeArray(ValueObject{{"k", 1}}, ValueArray{"x"});
    // 0x10000000 is one past the largest U29 integer, so writeInteger falls back to marker 05 and
    // a double.
    w.writeInteger(0x10000000);
    w.writeXml("<a/>");
    w.writeXmlDocument("<a/>");
    EXPECT_EQ(toHex(w.bytes()), toHex(hexBytes("09 01 07 75 69 64 04 07 07 63 6f 64 06 07 61 62 63 01"
                                               " 09 03 03 6b 04 01 01 06 03 78"
                                               " 05 41 b0 00 00 00 00 00 00  0b 09 3c 61 2f 3e  07 09 3c 61 2f 3e")));
}

TEST(Amf3, RefusesBadInput) {
    // The last number is the byte offset of the error. A bad reference is reported at its header,
    // just after the marker: 06 02 gives index 2 >> 1, which is 1. For traits the index starts two
    // bits up, so 05 >> 2 is 1 as well. Counts are checked after the name or flag that follows
    // them, hence 1 + 4 + 1 = 6, while a string or byte array, with nothing in between, fails at
    // 5.
    const std::vector<AmfRefusal> cases = {
        {"dictionary", "11 03 00", "dictionary", 0},
        {"unknown marker", "12", "unknown AMF3 marker", 0},
        {"other externalizable class", "0a 07 07 46 6f 6f", "externalizable class \"Foo\"", 1},
        {"string reference out of range", "06 02", "string reference 1 out of range", 1},
        {"object reference out of range", "09 02", "object reference 1 out of range", 1},
        {"traits reference out of range", "0a 05", "traits reference 1 out of range", 1},
        {"array holding itself", "09 03 01 09 00", "cycle", 4},
        {"object holding itself", "0a 0b 01 03 61 0a 00", "cycle", 6},
        {"huge dense count", "09 ff ff ff ff 01 01", "exceeds the data", 6},
        {"huge string length", "06 ff ff ff ff 61", "end of data", 5},
        {"huge byte array", "0c ff ff ff ff", "end of data", 5},
        {"huge sealed count", "0a ff ff ff ff 01 01", "exceeds the data", 6},
        {"huge vector", "0f ff ff ff ff 00 00", "exceeds the data", 6},
        {"trailing bytes", "01 01", "trailing", 1},
        {"empty input", "", "end of data", 0},
    };
    expectEachRefused(cases, [](std::string_view b) { return decodeAmf3(b); });
}

TEST(Amf3, NestingIsCappedAt64Levels) {
    // One kind of container: the bytes that start a level and those that end it. Objects need a
    // closing 01 to end their dynamic members. An array ends with its single dense element, and a
    // collection with the one value it wraps, so their close is empty.
    struct Level {
        const char* name;
        const char* open;
        const char* close;
    };
    const Level levels[] = {
        {"arrays", "09 03 01", ""},
        {"objects", "0a 0b 01 03 61", "01"},
        {"collections", "0a 07 43 66 6c 65 78 2e 6d 65 73 73 61 67 69 6e 67 2e 69 6f 2e 41 72 72 61 79 43 6f 6c 6c 65 63 74 69 6f 6e", ""},
    };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        // Repeats the opening bytes, puts a null in the middle, then closes every level. As the
        // null is not counted, 64 is the deepest input accepted for each kind, collections
        // included.
        auto nested = [&](int count) {
            std::string bytes;
            for (int i = 0; i < count; ++i) bytes += hexBytes(level.open);
            bytes += hexBytes("01");
            for (int i = 0; i < count; ++i) bytes += hexBytes(level.close);
            return bytes;
        };
        auto ok = decodeAmf3(nested(64));
        EXPECT_TRUE(ok.ok()) << ok.error().describe();
        auto r = decodeAmf3(nested(65));
        // Stops the test here on an unexpected success, since the next line asks for an error that
        // would not be there.
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find("nesting"), std::string::npos) << r.error().message;
        EXPECT_FALSE(decodeAmf3(nested(100000)).ok());  // without exhausting the stack
    }
}

TEST(Amf3, AReferencedObjectCountsItsHeightWhereItIsPlaced) {
    // The pieces are the opening of an array with one dense element, a null leaf, and a reference
    // to object 0.
    expectReferencesCountTheirHeight<Amf3Reader>(hexBytes("09 03 01"), hexBytes("01"), hexBytes("09 00"));
}

TEST(Amf3, StringReferencesCannotMultiplyTheDecodedSizeWithoutBound) {
    // One 60000-byte string, then a dense array of 2^20 references to it: a few megabytes of
    // input that would decode to 60 gigabytes of text.
    std::string bytes = hexBytes("09");
    std::string header;
    ByteOutput u29;
    // The dense count is 2^20 + 1: the inline string itself and the references after it. Shifted
    // and tagged this gives 2097155, well within 29 bits.
    Amf3Writer::writeU29(u29, ((1u << 20) + 1) << 1 | 1);
    bytes += u29.bytes() + hexBytes("01");
    ByteOutput len;
    // Length 60000 with the inline bit set, 120001.
    Amf3Writer::writeU29(len, 60000u << 1 | 1);
    bytes += hexBytes("06") + len.bytes() + std::string(60000, 's');
    // Two bytes per element, naming string 0. The input really holds as many elements as its count
    // claims, so the check of counts against the remaining data cannot be what refuses it.
    for (int i = 0; i < (1 << 20); ++i) bytes += hexBytes("06 00");
    auto r = decodeAmf3(bytes);
    ASSERT_FALSE(r.ok());
    // Checks the message, so that a refusal for another reason, such as a mistake in the bytes
    // built above, does not pass for the size limit.
    EXPECT_NE(r.error().message.find("larger than the limit"), std::string::npos) << r.error().message;
}

TEST(Amf3, EveryTruncationOfAValidMessageFails) {
    Amf3Writer w;
    w.writeArray(ValueObject{{"uid", 12345}, {"cod", "abcdefg"}, {"callId", 1700000000123.0}}, ValueArray{"\xC8\x99"});
    // Two objects of the same class with the same keys, followed by an object holding a byte
    // array, so that cuts fall inside several kinds of data.
    w.writeValue(Value::array({typed("T", {{"x", 0x200000}, {"d", Value::date(3)}}), typed("T", {{"x", -5}, {"d", Value::null()}}),
                               Value::object({{"b", Value::bytes({1, 2})}, {"s", "cod"}})}));
    const std::string full = w.bytes();
    // The && runs left to right: both values are read in order before atEnd is asked. A cut
    // between them leaves the second read without data, which is a failure too.
    auto readsBoth = [](std::string_view bytes) {
        Amf3Reader reader(bytes);
        return reader.readValue().ok() && reader.readValue().ok() && reader.atEnd();
    };
    ASSERT_TRUE(readsBoth(full));
    for (std::size_t cut = 0; cut < full.size(); ++cut)
        EXPECT_FALSE(readsBoth(std::string_view(full).substr(0, cut))) << "cut at " << cut;
}

TEST(Amf3, RoundTripsMixedValues) {
    // Mixes what the format stores differently: small integers next to doubles, empty and
    // non-ASCII text, null next to undefined, a date before 1970, and a typed object inside plain
    // ones.
    Value v = Value::object({
        {"name", "J\xC3\xBCrgen \xE2\x82\xAC"},
        {"list", Value::array({1, -1, 0.25, 1e300, 1700000000123.0, "", Value::null(), Value()})},
        {"when", Value::date(-1000)},
        {"nested", Value::object({{"deep", Value::object({{"t", typed("A.B", {{"k", "v"}})}})}})},
        {"bin", Value::bytes({0, 255})},
    });
    auto r = decodeAmf3(encodeAmf3(v));
    ASSERT_TRUE(r.ok()) << r.error().describe();
    // This equality compares contents, class names and nested members, unlike looseEquals, which
    // tells apart two objects with equal members.
    EXPECT_EQ(r.value(), v);
}

}  // namespace
