/*
 * Plays one sound effect at a time, from a file or from bytes in memory. playFile reads the file
 * and passes its contents to playBytes, which silences the previous effect and sets up a decoder;
 * poll then advances that decoder and, once it is done, hands the whole sound to the output.
 * Decoding moves on only in poll, so it has to be called regularly.
 */
#include "platform/media/DesktopSoundPlayer.h"

#include "platform/FileRead.h"
#include "platform/Log.h"

namespace platform {

DesktopSoundPlayer::DesktopSoundPlayer(AudioOutput& output, DecodeLimits limits, int packetsPerPoll)
    : output_(output), limits_(limits), packetsPerPoll_(packetsPerPoll) {}

void DesktopSoundPlayer::fail(MediaError e, std::string why) {
    decoder_.reset();
    state_ = State::Failed;
    error_ = e;
    log::debug("sound", "not played: " + std::string(mediaErrorText(e)) + (why.empty() ? "" : " (" + why + ")"));
}

void DesktopSoundPlayer::playFile(const std::string& path) {
    FileBytes file = readFileUpTo(path, limits_.maxInputBytes);
    if (!file.ok()) {
        fail(file.status == FileBytes::Status::TooLarge ? MediaError::TooLarge : MediaError::Io, path);
        return;
    }
    playBytes(std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()));
}

void DesktopSoundPlayer::playBytes(std::vector<std::uint8_t> bytes) {
    output_.stop(Voice::Effect);
    state_ = State::Loading;
    error_ = MediaError::None;
    decoder_ = std::make_unique<AudioDecoder>(std::move(bytes), output_.format(), limits_);
}

void DesktopSoundPlayer::stopAll() {
    decoder_.reset();
    output_.stop(Voice::Effect);
    // A failure survives a stop, so lastError still matches the state until playBytes resets both.
    if (state_ != State::Failed) state_ = State::Idle;
}

void DesktopSoundPlayer::poll() {
    output_.poll();
    // Checked before the decoder runs, so a sound started further down is first tested on the next
    // poll.
    if (state_ == State::Playing && !output_.playing(Voice::Effect)) state_ = State::Idle;
    if (!decoder_) return;
    switch (decoder_->step(packetsPerPoll_)) {
        case AudioDecoder::Step::Working:
            return;
        case AudioDecoder::Step::Failed:
            fail(decoder_->error(), decoder_->detail());
            return;
        case AudioDecoder::Step::Done: {
            PcmAudio pcm = decoder_->take();
            decoder_.reset();
            // Read before the move below, which empties the vector.
            std::size_t count = pcm.samples.size();
            auto samples = std::make_shared<const std::vector<std::int16_t>>(std::move(pcm.samples));
            state_ = output_.play(Voice::Effect, std::move(samples), 0, count) ? State::Playing : State::Idle;
            return;
        }
    }
}

}  // namespace platform
