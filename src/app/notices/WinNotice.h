// `winnotice`: the popup that announces a won amount (daily and extra bonus, wheel prize,
// jackpot). It drops in, counts the amount up from 0 (`calc` on slot 3 every 100 ms, with the
// coin sound), and goes away on OK (`b1f`) or after 30 s (`hidethis` on slot 2). The scene
// holds the shown notice in `wn`; openPrizeNotice is the opening sequence every opener uses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PrizeCountUp.h"
#include "app/notices/NoticeParts.h"
#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class WinNotice;
using WinNoticePtr = std::shared_ptr<WinNotice>;

class WinNotice : public platform::Sprite, public platform::NamedMethods {
public:
    static constexpr int kHideSlot = 2;
    static constexpr int kCountSlot = 3;
    static constexpr double kHideAfterMs = 30000;
    static constexpr double kCountStepMs = 100;

    struct Host {
        // The slot timers of `timers`.
        std::function<void(int slot, const platform::DisplayObjectPtr& target, const std::string& method, double periodMs)>
            startInterval;
        std::function<void(int slot)> stopInterval;
        std::function<void()> playSound4;
        std::function<void()> adTimeAllowed;
        std::function<void(const platform::DisplayObjectPtr&)> animateWindowGone;
    };

    static std::shared_ptr<WinNotice> create(Host host);

    void calc();
    void b1f();
    void hidethis();

    platform::TextFieldPtr txt, t4;
    notices::NoticeButtonPtr b1;
    double numberu = 0, numberu2 = 0;
    bool sndAllow = true;
    double etapa = 0, speed = 0;
    double textSize() const { return count_ ? count_->size : PrizeCountUp::kStartSize; }

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    friend WinNoticePtr openPrizeNotice(platform::DisplayObjectPtr&, platform::DisplayObjectContainer&, double, bool,
                                        const std::string&, const std::function<std::shared_ptr<WinNotice>()>&,
                                        const std::function<void(const platform::DisplayObjectPtr&)>&);
    explicit WinNotice(Host host) : host_(std::move(host)) {}
    void build();

    Host host_;
    std::optional<PrizeCountUp> count_;
};

// The opening sequence: a shown `wn` is removed; a new notice goes into `wn`, is attached to
// the scene and dropped in (`animateWindow`); it gets the amount, the sound setting and the
// text, and slots 2 and 3 start afresh.
WinNoticePtr openPrizeNotice(platform::DisplayObjectPtr& wn, platform::DisplayObjectContainer& scene, double amount,
                             bool sndAllow, const std::string& text, const std::function<WinNoticePtr()>& make,
                             const std::function<void(const platform::DisplayObjectPtr&)>& animateWindow);

}  // namespace app
