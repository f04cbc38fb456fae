/*
 * Checks the form codec in both directions: pairs to percent-encoded text, and reply text back to
 * pairs or to an error value. Decoding keeps the pairs in order with their repeats, and beside
 * them offers a lookup by name where the last value wins. Malformed escapes are tolerated as plain
 * text, while text that does not look like a form is refused.
 */
#include "platform/net/FormCodec.h"

#include <gtest/gtest.h>

using platform::FormPairs;
namespace form = platform::form;

namespace {

TEST(FormCodec, EncodingKeepsOnlyUnreservedCharacters) {
    // A space becomes %20, not a plus, and non-ASCII text is escaped byte by byte. Names get the
    // same treatment as values.
    EXPECT_EQ(form::encode({{"a", "1"}, {"cod", "x&y=z+w%v"}, {"t", "two words"}, {"ro", "\xC8\x99i"},
                            {"k", "A-z_0.9~"}, {"e", ""}, {"n=&", "v"}}),
              "a=1&cod=x%26y%3Dz%2Bw%25v&t=two%20words&ro=%C8%99i&k=A-z_0.9~&e=&n%3D%26=v");
    EXPECT_EQ(form::encode({}), "");
}

TEST(FormCodec, DecodesRepliesAsPairsAndLastValueWins) {
    struct Case {
        const char* name;
        std::string text;
        FormPairs pairs;
    };
    // A segment splits at its first =, so c== has the value "=". In %zz%41 the first % stays
    // because zz is not hex, while %41 still becomes A.
    const Case cases[] = {
        {"plain", "errortxt=ok&x=1", {{"errortxt", "ok"}, {"x", "1"}}},
        {"plus and %20 are spaces", "t=a+b%20c", {{"t", "a b c"}}},
        {"escapes of either case", "v=%26%3d%2B%25%c8%99", {{"v", "&=+%\xC8\x99"}}},
        {"raw UTF-8", "v=\xC8\x99", {{"v", "\xC8\x99"}}},
        {"repeated names", "a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
        {"empty values and names without =", "a=&b&c==", {{"a", ""}, {"b", ""}, {"c", "="}}},
        {"empty segments and surrounding white space", "\r\n &a=1&&b=2&\n", {{"a", "1"}, {"b", "2"}}},
        {"escaped line break is text", "m=line1%0Aline2", {{"m", "line1\nline2"}}},
        {"raw spaces in a value", "m=Hello there", {{"m", "Hello there"}}},
        {"a % without two hex digits is itself", "m=50%+more&a=%&b=%4&c=%zz%41&d%=%%25",
         {{"m", "50% more"}, {"a", "%"}, {"b", "%4"}, {"c", "%zzA"}, {"d%", "%%"}}},
        {"empty reply", "  \n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = form::decode(c.text);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.data->pairs, c.pairs);
    }
    // pairs would hold three entries here, but the lookup has two names.
    auto r = form::decode("a=1&b=2&a=3");
    EXPECT_EQ(r.data->get("a"), "3");
    EXPECT_EQ(r.data->values.size(), 2u);
    EXPECT_EQ(r.data->get("missing", "none"), "none");
    platform::Value v = r.data->toValue();
    EXPECT_EQ(v.text("a"), "3");
    ASSERT_EQ(v.objectRef().size(), 2u);
    EXPECT_EQ(v.objectRef().entries()[0].first, "a");  // first appearance keeps its place
    EXPECT_EQ(v.objectRef().entries()[1].first, "b");
}

TEST(FormCodec, TextThatIsNotAFormIsAnErrorValue) {
    // The explicit length of 7 keeps the zero byte and what follows it. A raw line break between
    // fields is refused, unlike the escaped one accepted above. The last three cases are invalid
    // UTF-8: a cut-off sequence, an overlong form and a surrogate.
    const std::string cases[] = {
        "<html><body>Error</body></html>",
        "  <?xml version=\"1.0\"?><a/>",
        std::string("a=1\0b=2", 7),
        "a=1\nb=2",
        "\x01\x02\x03",
        "=value",
        "Internal Server Error",
        "a=%00",
        "a=\xC3",
        "a=%C0%AF",
        "a=%ED%A0%80",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        auto r = form::decode(text);
        EXPECT_FALSE(r.ok());
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.error.rfind("not a form-encoded reply", 0), 0u) << r.error;
    }
}

TEST(FormCodec, WhatIsEncodedDecodesToTheSamePairs) {
    // cod appears twice on purpose: comparing pairs shows that repeats and their order survive,
    // which the lookup by name could not.
    FormPairs pairs = {{"cod", "a&b=c+d%e f"}, {"ro", "\xC8\x9B\xC4\x83r\xC4\x83"}, {"e", ""}, {"cod", "2"},
                       {"nl", "x\ny"}, {"emoji", "\xF0\x9F\x83\x8F"}};
    auto r = form::decode(form::encode(pairs));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.data->pairs, pairs);
}

}  // namespace
