// The inputs kept from fuzzing (fuzz/corpus/<target>/) run through the decoders on every test
// run: each must decode or fail cleanly, and what decodes must survive a round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/RemotingEnvelope.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Returns the name and full contents of each entry in the target's corpus directory, in whatever
// order the file system gives. A missing directory makes directory_iterator throw, which fails the
// test.
std::vector<std::pair<std::string, std::string>> inputs(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> out;
    fs::path dir = fs::path(POKER_SOURCE_DIR) / "fuzz" / "corpus" / target;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Binary mode keeps the bytes as they are on every platform, with no newline translation.
        std::ifstream f(entry.path(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        out.emplace_back(entry.path().filename().string(), s.str());
    }
    return out;
}

template <typename Reader, typename Writer>
void roundTrip(const std::string& target) {
    auto files = inputs(target);
    // An empty directory must fail, or the loop below would pass without having tested an input.
    ASSERT_FALSE(files.empty());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Reader reader(bytes);
        std::vector<Value> values;
        // Stops at the first refusal but keeps the values read before it, so an input that is
        // broken near its end still tests the round trip.
        while (!reader.atEnd()) {
            auto r = reader.readValue();
            if (!r) break;
            values.push_back(std::move(r).value());
        }
        Writer writer;
        for (const auto& v : values) writer.writeValue(v);
        Reader again(writer.bytes());
        // Values are compared and not bytes, because the writer may choose another form than the
        // input had.
        for (const auto& v : values) {
            auto r = again.readValue();
            ASSERT_TRUE(r.ok()) << r.error().describe();
            EXPECT_EQ(r.value(), v);
        }
    }
}

TEST(AmfFuzzFixtures, Amf0) { roundTrip<Amf0Reader, Amf0Writer>("amf0_fuzz"); }
TEST(AmfFuzzFixtures, Amf3) { roundTrip<Amf3Reader, Amf3Writer>("amf3_fuzz"); }

TEST(AmfFuzzFixtures, RemotingEnvelope) {
    for (const auto& [name, bytes] : inputs("remoting_envelope_fuzz")) {
        SCOPED_TRACE(name);
        auto first = decodeRemotingMessage(bytes);
        // A refused envelope is a fine outcome. One that decodes must decode again after encoding.
        if (!first) continue;
        auto second = decodeRemotingMessage(encodeRemotingMessage(first.value()));
        ASSERT_TRUE(second.ok()) << second.error().describe();
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(second.value().bodies.size(), first.value().bodies.size());
        for (std::size_t i = 0; i < first.value().bodies.size(); ++i)
            EXPECT_EQ(second.value().bodies[i].value, first.value().bodies[i].value);
    }
}

}  // namespace
