/*
 * Holds one decoded sound sprite in memory and plays time ranges cut from it. load downloads the
 * bytes and passes them to loadBytes, which replaces any earlier sprite and creates a decoder;
 * poll steps the decoder and keeps the finished samples for play. Success and failure both set
 * notifyPending_, and poll alone turns that into a call to the listeners, so nobody is called back
 * from inside load.
 */
#include "platform/media/DesktopSpritePlayer.h"

#include <algorithm>

#include "platform/Log.h"

namespace platform {

DesktopSpritePlayer::DesktopSpritePlayer(AudioOutput& output, HttpClient& http, DecodeLimits limits, int packetsPerPoll)
    : output_(output), http_(http), limits_(limits), packetsPerPoll_(packetsPerPoll) {}

DesktopSpritePlayer::~DesktopSpritePlayer() { close(); }

// The download callback captures this, so a pending request is cancelled here, and the destructor
// relies on it. Clearing notifyPending_ also drops a result that poll has not yet reported.
void DesktopSpritePlayer::close() {
    if (request_ != 0) http_.cancel(request_);
    request_ = 0;
    decoder_.reset();
    if (samples_) output_.stop(Voice::Sprite);
    samples_.reset();
    state_ = State::Closed;
    error_ = MediaError::None;
    notifyPending_ = false;
}

void DesktopSpritePlayer::fail(MediaError e, std::string why) {
    decoder_.reset();
    request_ = 0;
    state_ = State::Failed;
    error_ = e;
    notifyPending_ = true;
    log::info("sound", "sprite not loaded: " + std::string(mediaErrorText(e)) + (why.empty() ? "" : " (" + why + ")"));
}

void DesktopSpritePlayer::load(const std::string& url) {
    close();
    state_ = State::Loading;
    if (url.rfind("https://", 0) != 0) {
        fail(MediaError::Network, "not an https address");
        return;
    }
    HttpRequest request;
    request.url = url;
    request.maxReplyBytes = limits_.maxInputBytes;
    request_ = http_.send(std::move(request), [this](const HttpResponse& response) {
        // Cleared first, since loadBytes would otherwise cancel the very request whose callback is
        // running.
        request_ = 0;
        if (!response.ok()) {
            fail(MediaError::Network, response.error.empty() ? "status " + std::to_string(response.status) : response.error);
            return;
        }
        if (response.body.size() > limits_.maxInputBytes) {
            fail(MediaError::TooLarge, "");
            return;
        }
        loadBytes(std::vector<std::uint8_t>(response.body.begin(), response.body.end()));
    });
}

void DesktopSpritePlayer::loadBytes(std::vector<std::uint8_t> bytes) {
    if (request_ != 0) http_.cancel(request_);
    request_ = 0;
    if (samples_) output_.stop(Voice::Sprite);
    samples_.reset();
    state_ = State::Loading;
    error_ = MediaError::None;
    notifyPending_ = false;
    decoder_ = std::make_unique<AudioDecoder>(std::move(bytes), output_.format(), limits_);
}

void DesktopSpritePlayer::poll() {
    output_.poll();
    if (decoder_) {
        AudioDecoder::Step step = decoder_->step(packetsPerPoll_);
        // fail destroys the decoder, but the next test reads only the local step.
        if (step == AudioDecoder::Step::Failed) fail(decoder_->error(), decoder_->detail());
        if (step == AudioDecoder::Step::Done) {
            PcmAudio pcm = decoder_->take();
            decoder_.reset();
            format_ = pcm.format;
            samples_ = std::make_shared<const std::vector<std::int16_t>>(std::move(pcm.samples));
            state_ = State::Prepared;
            notifyPending_ = true;
        }
    }
    if (notifyPending_) {
        // Cleared before the call, so that a listener starting another load can set the flag again
        // without losing it.
        notifyPending_ = false;
        notify(error_);
    }
}

// Times become sample indexes on frame boundaries. At 44100 Hz stereo, start 1500 and length 500
// give frames 66150 and 88200, so first is 132300, end is 176400 and 44100 samples are played. A
// range running past the end is shortened; one starting there is refused because first equals end.
bool DesktopSpritePlayer::play(std::int64_t startMs, std::int64_t lengthMs) {
    if (state_ != State::Prepared || !samples_ || startMs < 0 || lengthMs <= 0) return false;
    std::size_t total = samples_->size();
    auto indexAt = [&](std::int64_t ms) {
        ms = std::min(ms, limits_.maxDurationMs + 1000);  // keeps the arithmetic in range
        std::size_t frame = static_cast<std::size_t>(ms * format_.sampleRate / 1000);
        return std::min(frame * static_cast<std::size_t>(format_.channels), total);
    };
    std::size_t first = indexAt(startMs);
    // Each term is capped before adding, so a huge length cannot overflow the sum.
    std::size_t end = indexAt(std::min(startMs, limits_.maxDurationMs) + std::min(lengthMs, limits_.maxDurationMs));
    if (first >= end) return false;
    return output_.play(Voice::Sprite, samples_, first, end - first);
}

void DesktopSpritePlayer::pause() { output_.stop(Voice::Sprite); }

bool DesktopSpritePlayer::playing() const { return samples_ && output_.playing(Voice::Sprite); }

std::int64_t DesktopSpritePlayer::durationMs() const {
    if (!samples_ || format_.channels <= 0 || format_.sampleRate <= 0) return 0;
    return static_cast<std::int64_t>(samples_->size() / static_cast<std::size_t>(format_.channels)) * 1000 /
           format_.sampleRate;
}

}  // namespace platform
