/*
 * Plays sample buffers through SDL2_mixer, with one mixer channel and one slot per voice, and
 * delays opening the device. openAudioOutput returns a DeferredAudioOutput, which creates a
 * MixerAudioOutput through open, or a muted output if that fails, and forwards calls to it. A slot
 * holds the mixer's chunk together with the shared samples the chunk points into, so a channel
 * must be halted or finished before its slot is released.
 */
#include "platform/media/MixerAudioOutput.h"

#include <algorithm>

#include <SDL.h>

#include "platform/Log.h"
#include "platform/media/MixerLibrary.h"

namespace platform {

namespace {
constexpr int kChannels = 2;  // one per Voice
// The enum value is both the mixer channel and the index into slots_, so a new Voice needs a
// larger kChannels.
int channelOf(Voice voice) { return static_cast<int>(voice); }
bool deviceOpen = false;  // SDL2_mixer has one device per process
}  // namespace

// Blocks until the mixer library is loaded or has failed to load. Each failure undoes the steps
// already taken, and deviceOpen is set only once the format check has passed.
std::unique_ptr<MixerAudioOutput> MixerAudioOutput::open(std::string* error) {
    auto say = [&](std::string why) {
        if (error) *error = why + ": " + SDL_GetError();
    };
    if (deviceOpen) {
        if (error) *error = "the sound device is already open";
        return nullptr;
    }
    const MixerApi* mix = mixerLibrary().wait();
    if (!mix) {
        if (error) *error = mixerLibrary().error();
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        say("audio subsystem");
        return nullptr;
    }
    if (mix->Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The error text is read before the cleanup call, which may replace SDL's last error.
        say("audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 fmt = 0;
    // The device may differ from what was requested, so its real rate and channel count become the
    // format that sounds are decoded to. The sample type must match, because buffers hold native
    // 16-bit samples.
    if (mix->Mix_QuerySpec(&rate, &fmt, &channels) == 0 || fmt != AUDIO_S16SYS || channels < 1 || channels > 8) {
        say("audio format");
        mix->Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioOutput> out(new MixerAudioOutput(*mix));
    deviceOpen = true;
    out->format_ = AudioFormat{rate, channels};
    mix->Mix_AllocateChannels(kChannels);
    mix->Mix_ReserveChannels(kChannels);  // no channel is handed out but by voice
    return out;
}

MixerAudioOutput::~MixerAudioOutput() {
    mix_.Mix_HaltChannel(-1);
    for (auto& slot : slots_) release(slot);
    mix_.Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// The chunk goes first because it points into the samples, and dropping this share may free them.
void MixerAudioOutput::release(Slot& slot) {
    if (slot.chunk) mix_.Mix_FreeChunk(slot.chunk);  // a quick-loaded chunk does not own its samples
    slot.chunk = nullptr;
    slot.samples.reset();
}

// The voice's old sound ends even when the new one is then refused.
bool MixerAudioOutput::play(Voice voice, Samples samples, std::size_t first, std::size_t count) {
    int channel = channelOf(voice);
    Slot& slot = slots_[static_cast<std::size_t>(channel)];
    mix_.Mix_HaltChannel(channel);
    release(slot);
    if (!samples || first >= samples->size() || count == 0) return false;
    count = std::min(count, samples->size() - first);
    // Cuts to whole frames, so 7 samples in stereo become 6 and no channel is left without its
    // partner.
    count -= count % static_cast<std::size_t>(format_.channels);
    std::size_t bytes = count * sizeof(std::int16_t);
    if (count == 0 || bytes > 0xFFFFFFFFu) return false;
    auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples->data() + first));
    slot.chunk = mix_.Mix_QuickLoad_RAW(data, static_cast<Uint32>(bytes));
    if (!slot.chunk) return false;
    slot.samples = std::move(samples);
    // Zero loops means play once, and -1 sets no time limit.
    if (mix_.Mix_PlayChannelTimed(channel, slot.chunk, 0, -1) < 0) {
        log::debug("audio", std::string("play failed: ") + Mix_GetError());
        release(slot);
        return false;
    }
    return true;
}

void MixerAudioOutput::stop(Voice voice) {
    int channel = channelOf(voice);
    mix_.Mix_HaltChannel(channel);
    release(slots_[static_cast<std::size_t>(channel)]);
}

bool MixerAudioOutput::playing(Voice voice) const { return mix_.Mix_Playing(channelOf(voice)) != 0; }

void MixerAudioOutput::poll() {
    for (int channel = 0; channel < kChannels; ++channel) {
        Slot& slot = slots_[static_cast<std::size_t>(channel)];
        if (slot.chunk && mix_.Mix_Playing(channel) == 0) release(slot);
    }
}

namespace {

// The sound device opened after the first frame: the first poll has the sound libraries
// loaded in the background, a later poll opens the device once they are there. Asked for its
// format before that (a sound wanted within the first moments), it opens the device at once.
class DeferredAudioOutput final : public AudioOutput {
public:
    AudioFormat format() const override { return device().format(); }
    bool muted() const override { return device().muted(); }
    bool play(Voice voice, Samples samples, std::size_t first, std::size_t count) override {
        return device().play(voice, std::move(samples), first, count);
    }
    void stop(Voice voice) override {
        // Stopping a voice does not open the device, since without one nothing can be playing.
        if (device_) device_->stop(voice);
    }
    bool playing(Voice voice) const override { return device_ && device_->playing(voice); }
    void poll() override {
        if (!started_) {
            started_ = true;
            mixerLibrary().preload();
            AudioDecoder::preloadLibraries();
        }
        if (!device_ && mixerLibrary().loaded()) device();
        if (device_) device_->poll();
    }

private:
    // Opens on first use and keeps the outcome: after a failure the muted output stays for the
    // lifetime of this object, with no second attempt. Const callers such as format can trigger
    // it, which is why device_ is mutable.
    AudioOutput& device() const {
        if (!device_) {
            std::string why;
            device_ = MixerAudioOutput::open(&why);
            if (!device_) {
                log::warning("audio", "no sound device, running muted (" + why + ")");
                device_ = std::make_unique<MutedAudioOutput>();
            }
        }
        return *device_;
    }

    bool started_ = false;
    mutable std::unique_ptr<AudioOutput> device_;
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutput() { return std::make_unique<DeferredAudioOutput>(); }

}  // namespace platform
