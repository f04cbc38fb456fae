/*
 * Follows a sound sprite from download through stepwise decoding to playing segments chosen by
 * start and length in milliseconds. A rig joins the player to a fake HTTP client and a recording
 * output, and gathers the listener's notices. Tests call load, answer the request by hand, and
 * poll until the state settles; segments are refused before that point. Time-coded samples then
 * prove which milliseconds were played, and failed or closed sprites must stay silent.
 */
#include "platform/media/DesktopSpritePlayer.h"

#include <gtest/gtest.h>

#include "platform/support/SoundFixtures.h"

using platform::DesktopSpritePlayer;
using platform::FakeHttpClient;
using platform::MediaError;
using platform::SpritePlayer;
using platform::Voice;
using namespace testing_support;

namespace {
constexpr const char* kUrl = "https://media.test/media/total2.mp3";

std::string asText(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

struct SpriteRig {
    // The output and the client are declared before the sprite because it is built from them, and
    // reverse destruction order keeps them alive until it is gone.
    RecordingAudioOutput output;
    FakeHttpClient http;
    DesktopSpritePlayer sprite{output, http, platform::DecodeLimits{}, 4};
    std::vector<MediaError> heard;

    SpriteRig() {
        // The listener captures this, so a rig has to stay at one address and must not be copied
        // or moved.
        sprite.setListener([this](MediaError e) { heard.push_back(e); });
    }
    // Polls until the load has ended either way; returns the number of polls.
    int pollUntilSettled() {
        EXPECT_TRUE(platform::AudioDecoder::waitForLibraries());
        int polls = 0;
        // The cap keeps a stuck load from hanging the test; the state then remains Loading and the
        // caller's checks fail.
        while (sprite.state() == SpritePlayer::State::Loading && polls < 10000) {
            sprite.poll();
            ++polls;
        }
        sprite.poll();  // delivers a notice left by a failed download
        return polls;
    }
};
}  // namespace

TEST(SpritePlayer, PreparedOnlyOnceDecodedThenPlaysTheAskedSegment) {
    SpriteRig rig;
    rig.sprite.load(kUrl);
    ASSERT_EQ(rig.http.open().size(), 1u);
    EXPECT_EQ(rig.http.open()[0].request.url, kUrl);
    // 8u << 20 is 8388608 bytes, the limit passed on to the HTTP client.
    EXPECT_EQ(rig.http.open()[0].request.maxReplyBytes, 8u << 20);
    EXPECT_FALSE(rig.sprite.play(0, 1800)) << "nothing to play while loading";

    rig.http.respondBody(200, asText(makeTimeCodedWav(14000)));
    EXPECT_FALSE(rig.sprite.prepared()) << "downloaded is not decoded";
    rig.sprite.poll();
    EXPECT_FALSE(rig.sprite.prepared());
    EXPECT_TRUE(rig.heard.empty());
    // More than one poll shows that decoding is spread out and does not block a single call.
    EXPECT_GT(rig.pollUntilSettled(), 1);
    ASSERT_TRUE(rig.sprite.prepared());
    EXPECT_EQ(rig.heard, std::vector<MediaError>{MediaError::None});
    EXPECT_EQ(rig.sprite.durationMs(), 14000);

    // The three effects of the sprite, then a segment cut at the sprite's end.
    struct Case {
        std::int64_t start, length, heardMs;
    };
    // The last case asks for 4000 ms from 13500 in a 14000 ms sprite, so only 500 ms remain: the
    // last sample is from millisecond 13999 and the count is 500 * 441 / 10 * 2 = 44100. Starting
    // at 2900 shows that segments need not be played in order.
    const Case cases[] = {{2900, 1800, 1800}, {0, 1800, 1800}, {9000, 4000, 4000}, {13500, 4000, 500}};
    for (const auto& c : cases) {
        ASSERT_TRUE(rig.sprite.play(c.start, c.length));
        const auto& p = rig.output.played.back();
        EXPECT_EQ(p.voice, Voice::Sprite);
        EXPECT_EQ(p.firstSample, timeCodeAt(c.start)) << c.start;
        EXPECT_EQ(p.lastSample, timeCodeAt(c.start + c.heardMs - 1)) << c.start;
        EXPECT_EQ(p.count, static_cast<std::size_t>(c.heardMs * 441 / 10 * 2)) << c.start;
    }
    EXPECT_FALSE(rig.sprite.play(14000, 100)) << "past the end";
    EXPECT_FALSE(rig.sprite.play(100, 0));
    // Still four, so the two refused calls sent nothing to the output.
    EXPECT_EQ(rig.output.played.size(), 4u);
}

TEST(SpritePlayer, AacNamedMp3IsSniffedAndPrepared) {
    SpriteRig rig;
    rig.sprite.load(kUrl);
    rig.http.respondBody(200, asText(encodeAacTone(2000, AacWrapping::Adts)));
    rig.pollUntilSettled();
    ASSERT_TRUE(rig.sprite.prepared()) << platform::mediaErrorText(rig.sprite.lastError());
    EXPECT_NEAR(static_cast<double>(rig.sprite.durationMs()), 2000.0, 60.0);
    EXPECT_TRUE(rig.sprite.play(1000, 500));
}

TEST(SpritePlayer, FailedLoadsAreReportedAndLeaveItSilent) {
    struct Case {
        const char* name;
        std::string url;
        std::function<void(FakeHttpClient&)> answer;
        MediaError expected;
    };
    // The oversized reply is one byte past the 8 MiB cap. The plain http address has no answer
    // function because it must be refused before a request is sent.
    const Case cases[] = {
        {"transport error", kUrl, [](FakeHttpClient& h) { h.fail("connection refused"); }, MediaError::Network},
        {"not found", kUrl, [](FakeHttpClient& h) { h.respondBody(404, "no"); }, MediaError::Network},
        {"over the cap", kUrl, [](FakeHttpClient& h) { h.respondBody(200, std::string((8u << 20) + 1, 'a')); },
         MediaError::TooLarge},
        {"garbage", kUrl, [](FakeHttpClient& h) { h.respondBody(200, "<html>not found</html>"); },
         MediaError::UnknownFormat},
        {"plain http", "http://media.test/media/total2.mp3", nullptr, MediaError::Network},
    };
    for (const auto& c : cases) {
        SpriteRig rig;
        rig.sprite.load(c.url);
        if (c.answer) c.answer(rig.http);
        else EXPECT_TRUE(rig.http.sent().empty()) << c.name;
        rig.pollUntilSettled();
        EXPECT_EQ(rig.sprite.state(), SpritePlayer::State::Failed) << c.name;
        // Comparing the whole list demands exactly one notice, so a repeated report fails as well
        // as a missing one.
        EXPECT_EQ(rig.heard, std::vector<MediaError>{c.expected}) << c.name;
        EXPECT_FALSE(rig.sprite.play(0, 100)) << c.name;
        EXPECT_TRUE(rig.output.played.empty()) << c.name;
    }
}

TEST(SpritePlayer, CloseDropsALoadAndTheSprite) {
    SpriteRig rig;
    rig.sprite.load(kUrl);
    rig.sprite.close();
    EXPECT_EQ(rig.http.pending(), 0u) << "request cancelled";
    // A closed player can be loaded again, here from bytes without a request.
    rig.sprite.loadBytes(makeTimeCodedWav(500));
    rig.pollUntilSettled();
    ASSERT_TRUE(rig.sprite.prepared());
    ASSERT_TRUE(rig.sprite.play(0, 100));
    rig.sprite.close();
    EXPECT_EQ(rig.sprite.state(), SpritePlayer::State::Closed);
    EXPECT_FALSE(rig.sprite.playing());
    EXPECT_FALSE(rig.sprite.play(0, 100));
}
