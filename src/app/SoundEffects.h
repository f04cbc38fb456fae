// The scene's sound effects and vibration. Two ways of playing, chosen once by the device
// maker: on Android one sound sprite (every effect in one file, fetched from the media host
// once) played one segment at a time; elsewhere each effect is a shipped sound file, loaded
// and played on request and only in the foreground. The player's sound setting is the
// callers' business; the vibration setting is tested here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Timers.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SpritePlayer.h"
#include "platform/standins/Vibrator.h"

namespace app {

class SoundEffects {
public:
    // The scene's switches, read at every request.
    struct Flags {
        bool activeWindow = true;
        bool vibrateAllow = true;
        bool sunetClick = true;  // the server allows the click on the sprite path
    };
    struct Services {
        platform::SpritePlayer* sprite;  // null where the sprite path is not used
        platform::SoundPlayer& files;
        platform::Vibrator& vibrator;
        platform::TimerQueue& timers;
    };
    struct Segment {
        std::int64_t startMs;
        std::int64_t lengthMs;
    };

    // Effect numbers, as kept in `sunetnr`.
    static constexpr int kClick = 1, kTick = 2, kPrize = 4;
    static constexpr Segment kClickSegment{2900, 1800};
    static constexpr Segment kTickSegment{0, 1800};
    static constexpr Segment kPrizeSegment{9000, 4000};
    static constexpr int kTickVibrationMs = 200;
    static constexpr int kVibrationMs = 100;

    // The sprite path is the Android one.
    static bool usesSprite(std::string_view deviceMaker);
    // "https://" + mediaHost + "/media/total2.mp3".
    static std::string spriteAddress(std::string_view mediaHost);
    // The shipped file of an effect ("asset/click2.mp3" ...), empty for none.
    static std::string effectFile(int effect);

    // The sprite path needs a sprite player. `assetDir` is where the "asset/..." files are looked up (empty: the working folder).
    SoundEffects(Services services, bool spritePath, std::string spriteUrl, std::string assetDir,
                 std::function<Flags()> flags);
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    void playSound1();  // click
    void playSound2();  // turn tick
    void playSound4();  // prize count
    void playSoundWin() {}
    void playLost() {}
    // Sprite path: while the sprite is not prepared, starts loading it again.
    void initu();
    // 100 ms, when vibration is allowed and the device has a vibrator.
    void vibrate1();
    // Stops every playing sound and drops a file still loading (the move to the background
    // and key presses on the file path).
    void stopAll();

    bool spritePath() const { return spritePath_; }
    bool playOk() const { return playOk_; }
    bool otherSoundPlaying() const { return otherSoundPlaying_; }
    int sunetnr() const { return sunetnr_; }

private:
    void play(int effect, Segment segment);
    void playSprite(int effect, Segment segment);
    void playFile(int effect);
    void segmentEnded();
    Flags flags() const { return flags_ ? flags_() : Flags{}; }

    Services s_;
    bool spritePath_;
    std::string spriteUrl_;
    std::string assetDir_;
    std::function<Flags()> flags_;

    bool playOk_ = false;             // the sprite is prepared; never reset
    bool otherSoundPlaying_ = false;  // a sprite segment is playing
    platform::TimerQueue::Id st_ = 0; // stops the playing segment
    int sunetnr_ = 0;                 // the effect of the file path
};

}  // namespace app
