/*
 * Checks how Value converts between types and compares, much in the manner of ECMAScript, and how
 * its objects store their members. Most tests walk a table of inputs and expected results, and
 * print the input's text when a row fails. The last test works on one object step by step, since
 * each check there depends on the writes before it.
 */
#include "platform/Value.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::Value;
using platform::ValueObject;

TEST(Value, NumberFromText) {
    struct Case {
        Value input;
        double expected;  // NaN means "no number"
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {Value("12"), 12},      {Value("12.5"), 12.5},  {Value(" 7"), 7},      {Value("7 \n"), 7},
        {Value(""), 0},         {Value("abc"), nan},    {Value(), nan},        {Value(nullptr), 0},
        {Value("12abc"), nan},  {Value("-3"), -3},      {Value("+4"), 4},      {Value(".5"), 0.5},
        {Value("1e3"), 1000},   {Value("0x1F"), 31},    {Value("1e"), nan},    {Value("."), nan},
        {Value("inf"), nan},    {Value("nan"), nan},    {Value("Infinity"), INFINITY},
        {Value("1e400"), INFINITY}, {Value("1e-400"), 0}, {Value(true), 1},  {Value(false), 0},
        {Value(3.25), 3.25},
    };
    for (const auto& c : cases) {
        double got = c.input.toNumber();
        // NaN is unequal to itself, so EXPECT_EQ could not match it and these rows need a check of
        // their own.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.input.toText();
        else
            EXPECT_EQ(got, c.expected) << c.input.toText();
    }
}

TEST(Value, TextFromNumber) {
    struct Case {
        double input;
        const char* expected;
    };
    // Exponent form starts at 1e21 and below 0.000001; between them plain digits are written.
    // Negative zero loses its sign, and 0.30000000000000004 keeps the digits needed to read back
    // the same double.
    const Case cases[] = {
        {12, "12"},           {12.5, "12.5"},       {0, "0"},           {-0.0, "0"},
        {-7, "-7"},           {0.1, "0.1"},         {1e21, "1e+21"},    {123456789012, "123456789012"},
        {1.7e12, "1700000000000"}, {0.000001, "0.000001"}, {1e-7, "1e-7"}, {1.5e-7, "1.5e-7"},
        {std::nan(""), "NaN"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}, {100, "100"},
        {0.30000000000000004, "0.30000000000000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.input).toText(), c.expected) << c.input;
}

TEST(Value, LooseEquality) {
    struct Case {
        Value a, b;
        bool equal;
    };
    // Objects compare by identity here: obj equals itself, while another object with the same
    // member does not equal it.
    Value obj = Value::object({{"x", 1}});
    const Case cases[] = {
        {Value("12"), Value(12), true},  {Value("12.0"), Value(12), true}, {Value("12"), Value("12.0"), false},
        {Value(), Value(nullptr), true}, {Value(), Value(0), false},       {Value(""), Value(0), true},
        {Value(true), Value(1), true},   {Value(true), Value("1"), true},  {Value("abc"), Value("abc"), true},
        {Value(std::nan("")), Value(std::nan("")), false}, {obj, obj, true},
        {obj, Value::object({{"x", 1}}), false}, {Value(nullptr), Value(0), false},
    };
    // Each pair is tried in both orders, because the operands may differ in type and the answer
    // must not depend on which side converts.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.looseEquals(c.b), c.equal) << c.a.toText() << " == " << c.b.toText();
        EXPECT_EQ(c.b.looseEquals(c.a), c.equal) << c.b.toText() << " == " << c.a.toText();
    }
}

TEST(Value, Truthiness) {
    struct Case {
        Value v;
        bool truthy;
    };
    // Among strings just the empty one is false, so "0" and "false" are true, and so are empty
    // arrays and objects.
    const Case cases[] = {
        {Value(), false},  {Value(nullptr), false}, {Value(false), false}, {Value(0), false},
        {Value(std::nan("")), false}, {Value(""), false}, {Value("0"), true}, {Value("false"), true},
        {Value(-1), true}, {Value::array(), true}, {Value::object(), true}, {Value(true), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.truthy(), c.truthy) << c.v.toText();
}

TEST(Value, ToIntTruncatesAndWraps) {
    EXPECT_EQ(Value("12.9").toInt(), 12);
    EXPECT_EQ(Value(-12.9).toInt(), -12);
    EXPECT_EQ(Value("abc").toInt(), 0);
    EXPECT_EQ(Value(4294967297.0).toInt(), 1);
    EXPECT_EQ(Value(2147483648.0).toInt(), -2147483648);
}

TEST(Value, ObjectsKeepKeyOrderAndCopyOnWrite) {
    Value a = Value::object({{"b", 1}, {"a", 2}});
    a.set("c", "x");
    // Setting an existing key replaces its value in place: the count stays 3 and "b" remains
    // first.
    a.set("b", 5);
    ASSERT_EQ(a.objectRef().entries().size(), 3u);
    EXPECT_EQ(a.objectRef().entries()[0].first, "b");
    EXPECT_EQ(a.number("b"), 5);
    Value copy = a;
    copy.set("a", 9);
    EXPECT_EQ(a.number("a"), 2);
    EXPECT_EQ(copy.number("a"), 9);
    // Reads of missing keys or of the wrong type give undefined, never throw.
    EXPECT_TRUE(a["missing"]["deeper"].isUndefined());
    EXPECT_TRUE(Value(3)["key"].isUndefined());
    EXPECT_TRUE(Value::array({1})[5].isUndefined());
    EXPECT_EQ(a.text("missing"), "undefined");
}
