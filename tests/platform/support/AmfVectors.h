// Test helpers for the AMF0 and AMF3 codecs: byte-exact vectors and refused inputs as tables,
// and the checks that every vector decodes to its value consuming exactly its bytes, that the
// writer produces the bytes where it should, and that every refusal names its fault and offset.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfResult.h"
#include "platform/support/HexBytes.h"

namespace testing_support {

struct AmfVector {
    const char* name;
    const char* hex;
    platform::Value value;
    bool writerProducesIt;  // false where the form is read-only or the writer picks another
};

struct AmfRefusal {
    const char* name;
    const char* hex;
    const char* message;  // a part of the error text
    std::size_t offset;
};

inline platform::ValueObject typedObject(std::string className, platform::ValueObject o) {
    o.className = std::move(className);
    return o;
}

// Each vector, followed by a null (`nullMarker`), decodes to its value and leaves the reader
// exactly at the null, which reads next.
template <typename Reader>
void expectEachDecodesExactly(const std::vector<AmfVector>& vectors, char nullMarker) {
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        const std::string bytes = hexBytes(v.hex) + nullMarker;
        Reader reader(bytes);
        auto r = reader.readValue();
        ASSERT_TRUE(r.ok()) << r.error().describe();
        EXPECT_EQ(r.value(), v.value);
        EXPECT_EQ(reader.position(), bytes.size() - 1);
        auto next = reader.readValue();
        ASSERT_TRUE(next.ok());
        EXPECT_TRUE(next.value().isNull());
        EXPECT_TRUE(reader.atEnd());
    }
}

inline void expectEachWritten(const std::vector<AmfVector>& vectors,
                              const std::function<std::string(const platform::Value&)>& encode) {
    for (const auto& v : vectors) {
        if (!v.writerProducesIt) continue;
        SCOPED_TRACE(v.name);
        EXPECT_EQ(toHex(encode(v.value)), toHex(hexBytes(v.hex)));
    }
}

inline void expectEachRefused(const std::vector<AmfRefusal>& cases,
                              const std::function<platform::AmfResult<platform::Value>(std::string_view)>& decode) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = decode(hexBytes(c.hex));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().message;
        EXPECT_EQ(r.error().offset, c.offset);
    }
}

// A referenced object lands at the depth of its reference. `level` opens an array of one
// item, `terminal` is a leaf, `reference` points at object 0: 63 levels make object 0, one more
// level around a reference to it just fits the limit of 64, two more do not.
template <typename Reader>
void expectReferencesCountTheirHeight(const std::string& level, const std::string& terminal,
                                      const std::string& reference) {
    std::string tall;
    for (int i = 0; i < 63; ++i) tall += level;
    const std::string bytes = tall + terminal + level + reference + level + level + reference;
    Reader reader(bytes);
    EXPECT_TRUE(reader.readValue().ok());
    auto fits = reader.readValue();
    EXPECT_TRUE(fits.ok()) << fits.error().describe();
    auto r = reader.readValue();
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("nesting"), std::string::npos);
}

}  // namespace testing_support
