/*
 * Checks the byte format of stored values from both sides. Values of many kinds are encoded and
 * decoded again and must come back the same, while hand-made or cut-down byte strings must be
 * refused with an error text. The last test does this for nesting depth, where encoder and decoder
 * have to agree on the limit.
 */
#include "platform/store/StoredValueCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::decodeStoredValue;
using platform::encodeStoredValue;
using platform::Value;
using platform::ValueObject;

namespace {

std::string encode(const Value& v) {
    std::string out, error;
    EXPECT_TRUE(encodeStoredValue(v, out, &error)) << error;
    return out;
}

// Wraps an empty array depth times, which gives depth + 1 levels: nested(2) is [[[]]].
Value nested(int depth) {
    Value v = Value::array();
    for (int i = 0; i < depth; ++i) v = Value::array({v});
    return v;
}

}  // namespace

TEST(StoredValueCodec, RoundTripKeepsTypesOrderAndClassNames) {
    ValueObject typed{{"z", 1}, {"a", "first"}};
    typed.className = "callRecord";
    // The text with a zero byte is given its length, since it would otherwise end at "a".
    const Value cases[] = {
        Value(), Value::null(), Value(true), Value(false), Value(0), Value(-0.0), Value(20), Value(0.1),
        Value(std::numeric_limits<double>::infinity()), Value(std::nan("")), Value(""), Value("rtmp://"),
        Value(std::string("a\0b", 3)), Value("\xc8\x99tiin\xc8\x9b\xc4\x83"), Value::date(1.7e12),
        Value::bytes({0, 1, 255}), Value::array(), Value::object(),
        Value::array({1, "2", Value::array({true}), Value::object({{"k", Value::null()}})}),
        Value(typed),
        Value::object({{"dt", Value::object({{"errortxt", "ok"}})}, {"fromCache", false}, {"", "empty key"}}),
    };
    for (const Value& v : cases) {
        std::string bytes = encode(v);
        std::string error;
        auto back = decodeStoredValue(bytes, &error);
        ASSERT_TRUE(back.has_value()) << v.toText() << ": " << error;
        // The cases include a NaN, so this relies on Value treating NaN as equal to itself, unlike
        // a plain double.
        EXPECT_EQ(*back, v) << v.toText();
        EXPECT_EQ(back->type(), v.type());
        if (v.isObject()) {
            EXPECT_EQ(back->objectRef().className, v.objectRef().className);
            ASSERT_EQ(back->size(), v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                EXPECT_EQ(back->objectRef().entries()[i].first, v.objectRef().entries()[i].first);
        }
    }
    // -0.0 == 0.0 holds, so the loop above cannot notice a lost sign.
    EXPECT_TRUE(std::signbit(decodeStoredValue(encode(Value(-0.0)))->numberOr(1)));
}

TEST(StoredValueCodec, RejectsMalformedBytes) {
    const std::string good = encode(Value::object({{"snd", true}, {"jocuri", 3}}));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Lengths are explicit because several inputs contain zero bytes. "abc" is a separate literal
    // because its letters are hex digits and would be drawn into the escape before it.
    const Case cases[] = {
        {"empty", ""},
        {"unknown format version", std::string("\x02\x03", 2)},
        {"version only", std::string("\x01", 1)},
        {"unknown tag", std::string("\x01\x0a", 2)},
        {"number cut short", std::string("\x01\x04\x00\x00\x00", 5)},
        {"string longer than the input", std::string("\x01\x05\x05" "abc", 6)},
        {"array count beyond the input", std::string("\x01\x06\xff\xff\xff\xff\x0f", 7)},
        {"varint of eleven bytes", std::string("\x01\x05\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 13)},
        {"object count beyond the input", std::string("\x01\x07\x00\x40\x00\x01", 6)},
        {"repeated key", std::string("\x01\x07\x00\x02\x01k\x00\x01k\x01", 10)},
        {"trailing byte", good + "x"},
        {"truncated object", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeStoredValue(c.bytes, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(StoredValueCodec, NestingIsBoundedBothWays) {
    platform::StoredValueLimits limits;
    limits.maxDepth = 8;
    std::string out, error;
    // nested(7) has 8 levels and just fits; nested(8) has 9 and is refused.
    EXPECT_TRUE(encodeStoredValue(nested(7), out, &error, limits));
    EXPECT_TRUE(decodeStoredValue(out, &error, limits).has_value());

    out.clear();
    EXPECT_FALSE(encodeStoredValue(nested(8), out, &error, limits));
    // A failed encoding must not leave a partial value behind.
    EXPECT_TRUE(out.empty());
    // Deep nesting written by hand (or by a damaged file) is refused, not recursed into.
    std::string deep = "\x01" + std::string(100000, '\x06');
    EXPECT_FALSE(decodeStoredValue(deep, &error).has_value());
    // These bytes could also be refused for running out, so the message has to show that depth was
    // the reason.
    EXPECT_NE(error.find("deep"), std::string::npos);
}
