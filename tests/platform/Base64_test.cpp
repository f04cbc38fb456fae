/*
 * Round-trips byte strings through the Base64 encoder and decoder, using fixed pairs for each
 * padding length and then a run of all 256 byte values. A second test feeds the decoder malformed
 * or non-canonical text and an input over its limit, expecting no value back.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

using platform::base64Decode;
using platform::base64Encode;

TEST(Base64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(plain), encoded);
        auto back = base64Decode(encoded);
        ASSERT_TRUE(back.has_value()) << encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const std::string encoded = base64Encode(all);
    EXPECT_EQ(encoded.find_first_of("\r\n-_"), std::string::npos) << "standard alphabet, no line breaks";
    EXPECT_EQ(encoded.substr(0, 8), "AAECAwQF");
    // 256 bytes make 85 groups of three and one byte over: fc fd fe gives "/P3+", the lone ff
    // gives "/w==".
    EXPECT_EQ(encoded.substr(encoded.size() - 8), "/P3+/w==");
    auto back = base64Decode(encoded);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::string(back->begin(), back->end()), all);
}

TEST(Base64, DecoderRefusesAnythingButCanonicalText) {
    // "Zh==" is refused because h sets bits that padding discards; only "Zg==" spells "f".
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", " Zm9v", "Zm=v", "Zg==Zg==", "Zm9-", "Zm9_"})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    EXPECT_TRUE(base64Decode("Zm9vYmFy", 6).has_value());
    EXPECT_FALSE(base64Decode("Zm9vYmFy", 5).has_value()) << "limit checked before decoding";
}
