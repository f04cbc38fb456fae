/*
 * Exercises effect playback from file or bytes through loading and decoding to an audio output.
 * The player works only as it is polled, so tests start a sound, poll until it leaves Loading, and
 * then inspect its state. A recording output shows exactly which samples were handed over, while
 * the mixer tests use SDL's dummy driver or a driver name that does not exist. The SDL tests share
 * the process environment, so the order of setting the driver, opening the device and restoring
 * the variable matters.
 */
#include "platform/media/DesktopSoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/MixerAudioOutput.h"
#include "platform/support/SoundFixtures.h"

using platform::DesktopSoundPlayer;
using platform::MediaError;
using platform::SoundPlayer;
using platform::Voice;
using namespace testing_support;

namespace {
void pollWhileLoading(SoundPlayer& player) {
    // Waiting first keeps the 10000 polls below for decoding instead of spending them on library
    // loading. A failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(platform::AudioDecoder::waitForLibraries());
    for (int i = 0; i < 10000 && player.state() == SoundPlayer::State::Loading; ++i) player.poll();
}
}  // namespace

TEST(SoundPlayer, PlaysAFileOnceFromTheStart) {
    std::string dir = freshTempDir("SoundPlayer.PlaysAFile");
    // Effects may be AAC whatever their name says.
    writeFile(dir + "/click2.mp3", encodeAacTone(300, AacWrapping::M4a));
    writeFile(dir + "/tick2.mp3", makeTimeCodedWav(400));
    RecordingAudioOutput output;
    DesktopSoundPlayer player(output, platform::DecodeLimits{}, 2);

    player.playFile(dir + "/click2.mp3");
    EXPECT_EQ(player.state(), SoundPlayer::State::Loading);
    pollWhileLoading(player);
    ASSERT_EQ(player.state(), SoundPlayer::State::Playing) << platform::mediaErrorText(player.lastError());

    player.playFile(dir + "/tick2.mp3");
    pollWhileLoading(player);
    ASSERT_EQ(output.played.size(), 2u);
    EXPECT_EQ(output.played[1].voice, Voice::Effect);
    EXPECT_EQ(output.played[1].first, 0u);
    // 400 ms at 44.1 frames per ms and two channels is 35280 values. Multiplying by 441 before
    // dividing by 10 keeps the arithmetic whole.
    EXPECT_EQ(output.played[1].count, 400u * 441 / 10 * 2);
    EXPECT_EQ(output.played[1].firstSample, timeCodeAt(0));
}

TEST(SoundPlayer, FailuresAndStopsPlayNothing) {
    std::string dir = freshTempDir("SoundPlayer.Failures");
    // At 2000 bytes this exceeds the 1000-byte limit below, and TooLarge is expected whatever the
    // content. The junk file is 200 bytes, so it passes the size check and fails on its format.
    writeFile(dir + "/big.mp3", std::vector<std::uint8_t>(2000, 0xFF));
    writeFile(dir + "/junk.mp3", std::vector<std::uint8_t>(200, 'j'));
    writeFile(dir + "/ok.wav", makeTimeCodedWav(200));
    RecordingAudioOutput output;
    DesktopSoundPlayer player(output, platform::DecodeLimits{1000, 120000});

    struct Case {
        std::string file;
        MediaError expected;
    };
    for (const Case& c : {Case{"missing.mp3", MediaError::Io}, Case{"big.mp3", MediaError::TooLarge},
                          Case{"junk.mp3", MediaError::UnknownFormat}}) {
        // One player takes all three files, so a new request must work after a failure and replace
        // the previous error.
        player.playFile(dir + "/" + c.file);
        pollWhileLoading(player);
        EXPECT_EQ(player.state(), SoundPlayer::State::Failed) << c.file;
        EXPECT_EQ(player.lastError(), c.expected) << c.file;
    }
    // The default limits are needed because 200 ms of WAV is far over 1000 bytes. Sharing the
    // output lets the final check cover both players.
    DesktopSoundPlayer roomy(output);
    roomy.playFile(dir + "/ok.wav");
    roomy.stopAll();  // e.g. the application went to the background while it loaded
    // Further polls would finish the load if stopAll had only paused it.
    for (int i = 0; i < 50; ++i) roomy.poll();
    EXPECT_EQ(roomy.state(), SoundPlayer::State::Idle);
    EXPECT_TRUE(output.played.empty());
}

TEST(MixerAudioOutput, PlaysOnTheDummyDriver) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    auto mixer = platform::MixerAudioOutput::open(&why);
    ASSERT_TRUE(mixer) << why;
    EXPECT_FALSE(mixer->muted());
    auto samples = std::make_shared<const std::vector<std::int16_t>>(44100 * 2 * 2, std::int16_t{100});
    EXPECT_TRUE(mixer->play(Voice::Sprite, samples, 0, samples->size()));
    EXPECT_TRUE(mixer->playing(Voice::Sprite));
    EXPECT_FALSE(mixer->playing(Voice::Effect));
    // A second segment on the same voice replaces the first, which lets go of its buffer.
    auto other = std::make_shared<const std::vector<std::int16_t>>(44100 * 2, std::int16_t{-100});
    EXPECT_TRUE(mixer->play(Voice::Sprite, other, 0, other->size()));
    // A count of 1 means only the test's own pointer is left, so the mixer has released the
    // replaced buffer.
    EXPECT_EQ(samples.use_count(), 1);
    EXPECT_TRUE(mixer->playing(Voice::Sprite));
    EXPECT_FALSE(platform::MixerAudioOutput::open()) << "one device per process";
    // The start equals the buffer's size, one past the last sample, so no length above zero can
    // fit.
    EXPECT_FALSE(mixer->play(Voice::Effect, samples, samples->size(), 10)) << "outside the buffer";
    mixer->stop(Voice::Sprite);
    EXPECT_FALSE(mixer->playing(Voice::Sprite));
    EXPECT_EQ(other.use_count(), 1);
}

TEST(MixerAudioOutput, NoDeviceMeansMuted) {
    const char* before = getenv("SDL_AUDIODRIVER");
    // The text is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto output = platform::openAudioOutput();
    ASSERT_TRUE(output);
    // Asking muted() makes the output try its device, so it must happen while the bad driver name
    // is still set. Restoring the variable first could let a real device open.
    EXPECT_TRUE(output->muted());  // the device opens when first asked about
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    // A muted client still prepares and "plays" its sounds.
    DesktopSoundPlayer player(*output);
    player.playBytes(makeTimeCodedWav(100));
    pollWhileLoading(player);
    EXPECT_NE(player.state(), SoundPlayer::State::Failed);
}

// The client's output opens the device only after the first frame; a sound asked for at
// once still plays, through the device opened for it.
TEST(MixerAudioOutput, OpensLateAndPlaysWhatWasAskedForBefore) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto output = platform::openAudioOutput();
    DesktopSoundPlayer player(*output);
    player.playBytes(makeTimeCodedWav(300));
    pollWhileLoading(player);
    EXPECT_EQ(player.state(), SoundPlayer::State::Playing) << platform::mediaErrorText(player.lastError());
    // Checked last, because asking earlier would itself open the device and hide whether playing
    // does so.
    EXPECT_FALSE(output->muted());
}
