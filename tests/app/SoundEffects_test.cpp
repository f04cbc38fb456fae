/*
 * Checks the sound effects on their two paths: one long sprite file played in segments, and
 * separate files handed to a sound player. Which path is taken is fixed when the object is made.
 * Fakes record the loads, segments, files and vibrations, and a manual clock with its timer queue
 * decides when a segment ends. On the sprite path a load has to finish before anything is heard,
 * and a running segment blocks the next effect. One test leaves the fakes and decodes the real
 * effect files.
 */
#include "app/SoundEffects.h"

#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/DesktopSoundPlayer.h"

namespace app {
namespace {

using platform::FakeSoundPlayer;
using platform::FakeSpritePlayer;
using platform::FakeVibrator;
using Segment = FakeSpritePlayer::Segment;

struct SoundFixture : ::testing::Test {
    // Replaces the vibrator that the new object refers to, so an object from an earlier call must
    // be gone by then. The tests with loops meet this because theirs dies at the end of each
    // round.
    std::unique_ptr<SoundEffects> make(bool sprite, bool vibratorThere = true) {
        vibrator = std::make_unique<FakeVibrator>(vibratorThere);
        return std::make_unique<SoundEffects>(SoundEffects::Services{&spritePlayer, files, *vibrator, timers}, sprite,
                                              SoundEffects::spriteAddress("media.test"), "", [this] { return flags; });
    }
    // Moving the clock fires nothing by itself; the queue then runs what has become due. Both
    // steps are needed before a segment can end.
    void advance(std::int64_t ms) {
        clock.advance(ms);
        timers.runDue();
    }
    // Declared before the timer queue, which is built on it.
    platform::ManualClock clock;
    platform::TimerQueue timers{clock};
    FakeSpritePlayer spritePlayer;
    FakeSoundPlayer files;
    std::unique_ptr<FakeVibrator> vibrator;
    // The callback given to the effects reads this field at every call, so a test can change a
    // flag after the object is made and the next effect follows it.
    SoundEffects::Flags flags;
};

// The effects that ship lie where the default settings' assetDir points and decode on the
// desktop's file path like any sound file.
TEST(SoundPaths, TheShippedEffectsPlayFromTheDefaultAssetFolder) {
    std::string error;
    auto settings = platform::Settings::loadFile(std::string(POKER_SOURCE_DIR) + "/settings/local.ini", &error);
    ASSERT_TRUE(settings) << error;
    ASSERT_TRUE(platform::AudioDecoder::waitForLibraries());
    platform::MutedAudioOutput output;
    platform::DesktopSoundPlayer player(output);
    platform::ManualClock clock;
    platform::TimerQueue timers{clock};
    FakeVibrator vibrator;
    // The sprite player is null and the sprite address empty because this object is made for the
    // file path, which uses neither.
    SoundEffects sounds({nullptr, player, vibrator, timers}, false, "", settings->getPath("assetDir"),
                        [] { return SoundEffects::Flags{}; });
    for (auto play : {&SoundEffects::playSound1, &SoundEffects::playSound2, &SoundEffects::playSound4}) {
        (sounds.*play)();
        // Loading moves on with each poll. The loop ends as soon as the state is no longer
        // Loading, and the cap of 10000 turns a stuck load into a failed check instead of a hang.
        for (int i = 0; i < 10000 && player.state() == platform::SoundPlayer::State::Loading; ++i) player.poll();
        EXPECT_EQ(player.state(), platform::SoundPlayer::State::Playing) << platform::mediaErrorText(player.lastError());
    }
}

TEST(SoundPaths, ChosenByTheDeviceMaker) {
    EXPECT_TRUE(SoundEffects::usesSprite("Android"));
    EXPECT_FALSE(SoundEffects::usesSprite("desktop"));
    EXPECT_FALSE(SoundEffects::usesSprite("Apple"));
    EXPECT_EQ(SoundEffects::spriteAddress("m.example"), "https://m.example/media/total2.mp3");
}

TEST_F(SoundFixture, SpriteFirstRequestBeforePreparedPlaysNothingAndLoads) {
    auto s = make(true);
    s->initu();
    ASSERT_EQ(spritePlayer.loads, std::vector<std::string>{"https://media.test/media/total2.mp3"});
    s->playSound2();
    // The early request is lost, not kept for later: after the load finishes, a second request is
    // needed to get the segment.
    EXPECT_TRUE(spritePlayer.segments.empty());
    EXPECT_EQ(spritePlayer.loads.size(), 2u);  // the request retried the loading
    spritePlayer.finishLoad();
    EXPECT_TRUE(s->playOk());
    s->playSound2();
    EXPECT_EQ(spritePlayer.segments, (std::vector<Segment>{{0, 1800}}));
    s->initu();  // prepared: nothing more to load
    EXPECT_EQ(spritePlayer.loads.size(), 2u);
}

// A segment is a start and a length in milliseconds. The tick takes 0 to 1800, so at 1799 its end
// timer is not yet due and the click is dropped; at 1900 it has fired and the click plays from
// 2900.
TEST_F(SoundFixture, SpriteClickAfterATickIsDroppedUntilTheSegmentEnds) {
    struct Case {
        std::int64_t afterMs;
        bool plays;
    } cases[] = {{500, false}, {1799, false}, {1900, true}};
    for (const Case& c : cases) {
        // A fresh value in the same object clears the recorded segments and the loaded state,
        // while the pointer that the effects get stays valid.
        spritePlayer = FakeSpritePlayer{};
        auto s = make(true);
        s->initu();
        spritePlayer.finishLoad();
        s->playSound2();
        advance(c.afterMs);
        s->playSound1();
        std::vector<Segment> expected{{0, 1800}};
        if (c.plays) expected.push_back({2900, 1800});
        EXPECT_EQ(spritePlayer.segments, expected) << c.afterMs;
        // True in all three cases, for different reasons: in the first two the tick is still
        // running, in the last the click has just started.
        EXPECT_EQ(s->otherSoundPlaying(), true) << c.afterMs;
    }
}

TEST_F(SoundFixture, SpriteSegmentEndPausesThePlayer) {
    auto s = make(true);
    s->initu();
    spritePlayer.finishLoad();
    s->playSound4();
    EXPECT_EQ(spritePlayer.segments, (std::vector<Segment>{{9000, 4000}}));
    // The prize segment is 4000 long, so this step lands exactly on its end. The sprite goes on
    // past the segment unless it is paused, hence the one pause.
    advance(4000);
    EXPECT_FALSE(s->otherSoundPlaying());
    EXPECT_EQ(spritePlayer.pauses, 1);
}

TEST_F(SoundFixture, SpriteClickNotAllowedPlaysNothingAndBlocksNothing) {
    auto s = make(true);
    s->initu();
    spritePlayer.finishLoad();
    // The click must be refused before it marks a sound as playing; otherwise the tick that
    // follows would be dropped too.
    flags.sunetClick = false;
    s->playSound1();
    EXPECT_FALSE(s->otherSoundPlaying());
    s->playSound2();
    EXPECT_EQ(spritePlayer.segments, (std::vector<Segment>{{0, 1800}}));
}

TEST_F(SoundFixture, FilePathPlaysTheEffectFileInTheForegroundOnly) {
    auto s = make(false);
    s->playSound1();
    s->playSound4();
    flags.activeWindow = false;
    // In the background the request ends before it touches the player or the effect number. That
    // is why there are two stops for three requests and the number still names the prize.
    s->playSound2();
    EXPECT_EQ(files.played, (std::vector<std::string>{"asset/click2.mp3", "asset/ccrt2.mp3"}));
    EXPECT_EQ(files.stops, 2);  // every effect stops what plays first
    EXPECT_EQ(s->sunetnr(), SoundEffects::kPrize);
    EXPECT_TRUE(spritePlayer.loads.empty());
    s->initu();  // the sprite is not used on this path
    EXPECT_TRUE(spritePlayer.loads.empty());
}

// The name is recorded even though the play fails, and the 200 ms vibration does not depend on the
// result of the play.
TEST_F(SoundFixture, FilePathTickVibratesEvenWhenTheFileFails) {
    auto s = make(false);
    files.failNext = true;
    s->playSound2();
    EXPECT_EQ(files.played, std::vector<std::string>{"asset/tick2.mp3"});
    EXPECT_EQ(vibrator->durations, std::vector<int>{200});
}

TEST_F(SoundFixture, Vibration) {
    struct Case {
        bool allowed, supported;
        std::vector<int> tick, vibrate1;
    } cases[] = {
        {true, true, {200}, {100}},
        {false, true, {}, {}},
        {true, false, {}, {}},
    };
    // Permission and hardware are both needed; when either is missing, nothing vibrates. The tick
    // asks for 200 ms and vibrate1 for 100, and the list is cleared between them so that each is
    // checked alone.
    for (const Case& c : cases) {
        flags.vibrateAllow = c.allowed;
        auto s = make(false, c.supported);
        s->playSound2();
        EXPECT_EQ(vibrator->durations, c.tick);
        vibrator->durations.clear();
        s->vibrate1();
        EXPECT_EQ(vibrator->durations, c.vibrate1);
    }
}

}  // namespace
}  // namespace app
