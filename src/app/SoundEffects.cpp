/*
 * Turns each effect request into either a timed segment of one shared sprite or a separate file,
 * as fixed at construction. On the sprite path the first request only starts the load, the
 * listener marks the sprite ready, and from then on a timer ends each segment and lets the next
 * request in. On the file path a new effect replaces the one before it.
 */
#include "app/SoundEffects.h"

#include "platform/Log.h"

namespace app {

bool SoundEffects::usesSprite(std::string_view deviceMaker) { return deviceMaker == "Android"; }

std::string SoundEffects::spriteAddress(std::string_view mediaHost) {
    return "https://" + std::string(mediaHost) + "/media/total2.mp3";
}

std::string SoundEffects::effectFile(int effect) {
    switch (effect) {
        case kClick: return "asset/click2.mp3";
        case kTick: return "asset/tick2.mp3";
        case kPrize: return "asset/ccrt2.mp3";
        default: return {};
    }
}

// The sprite path is taken only with a player present, so the sprite functions use the pointer
// without testing it.
SoundEffects::SoundEffects(Services services, bool spritePath, std::string spriteUrl, std::string assetDir,
                           std::function<Flags()> flags)
    : s_(services),
      spritePath_(spritePath && services.sprite != nullptr),
      spriteUrl_(std::move(spriteUrl)),
      assetDir_(std::move(assetDir)),
      flags_(std::move(flags)) {}

// The timer and the listener both capture this object, so both are released before it goes.
SoundEffects::~SoundEffects() {
    if (st_) s_.timers.cancel(st_);
    if (s_.sprite) s_.sprite->setListener({});
}

void SoundEffects::playSound1() { play(kClick, kClickSegment); }
void SoundEffects::playSound2() { play(kTick, kTickSegment); }
void SoundEffects::playSound4() { play(kPrize, kPrizeSegment); }

void SoundEffects::play(int effect, Segment segment) {
    if (spritePath_) playSprite(effect, segment);
    else playFile(effect);
}

void SoundEffects::initu() {
    if (!spritePath_ || playOk_) return;
    s_.sprite->close();
    s_.sprite->setListener([this](platform::MediaError e) {
        if (e == platform::MediaError::None) playOk_ = true;
        else platform::log::info("sound", "sound sprite did not load");
    });
    s_.sprite->load(spriteUrl_);
}

void SoundEffects::playSprite(int effect, Segment segment) {
    // One effect at a time: a request during a segment is dropped.
    if (otherSoundPlaying_) return;
    // The request that finds the sprite unprepared is not played later; it only triggers loading.
    if (!playOk_) {
        initu();
        return;
    }
    if (effect == kClick && !flags().sunetClick) return;
    // A refused play returns before the busy flag is set, so it does not block later requests.
    if (!s_.sprite->play(segment.startMs, segment.lengthMs)) return;
    if (st_) s_.timers.cancel(st_);
    // The timer lasts as long as the segment: a click starts at 2900 ms and is paused 1800 ms
    // later, at about 4700.
    st_ = s_.timers.once(segment.lengthMs, [this] { segmentEnded(); });
    otherSoundPlaying_ = true;
}

void SoundEffects::segmentEnded() {
    otherSoundPlaying_ = false;
    st_ = 0;
    // Without this pause the sprite could run on into the sound of another effect.
    s_.sprite->pause();
}

void SoundEffects::playFile(int effect) {
    Flags f = flags();
    if (!f.activeWindow) return;
    s_.files.stopAll();
    sunetnr_ = effect;
    std::string file = effectFile(effect);
    if (!assetDir_.empty()) file = assetDir_ + "/" + file;
    // The player starts the sound once it is decoded; a move to the background stops it
    // (and drops the load) through stopAll().
    s_.files.playFile(file);
    // The tick's vibration belongs to the file path alone; playSprite does not vibrate.
    if (effect == kTick && f.vibrateAllow && s_.vibrator.supported()) s_.vibrator.vibrate(kTickVibrationMs);
}

void SoundEffects::vibrate1() {
    if (flags().vibrateAllow && s_.vibrator.supported()) s_.vibrator.vibrate(kVibrationMs);
}

void SoundEffects::stopAll() { s_.files.stopAll(); }

}  // namespace app
