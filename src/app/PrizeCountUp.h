// The count-up of the prize notice (`calc`, one step every 100 ms): the shown amount
// `numberu` climbs from 0 to `numberu2` by floor(numberu2 / 20) a step (small amounts show
// at once), the figure grows by one point a step up to 26 while rising half a pixel a step,
// and at the end settles at size 20 back in its place. The coin sound plays on the first
// step when sound is on and the amount is above 20.
#pragma once

#include <string>

namespace app {

class PrizeCountUp {
public:
    static constexpr double kStartSize = 12;
    static constexpr double kMaxSize = 26;
    static constexpr double kEndSize = 20;
    static constexpr double kRisePerStep = 0.5;
    static constexpr double kSteps = 20;

    // What one step asks of the notice.
    struct Step {
        bool playCoin = false;  // play the prize-count sound now
        bool finished = false;  // stop the count (slot 3)
        std::string text;       // the amount field's text
        double size = 0;        // the amount field's text size
        double y = 0;           // the amount field's y
    };

    // `target` is numberu2, `fieldY` the amount field's y when the count starts.
    PrizeCountUp(double target, bool sndAllow) : numberu2(target), sndAllow_(sndAllow) {}

    Step calc(double fieldY);

    double numberu = 0;
    double numberu2 = 0;
    double size = kStartSize;

private:
    bool sndAllow_;
    bool started_ = false;
    double savedY_ = 0;
    double y_ = 0;
};

}  // namespace app
