#include "app/PrizeCountUp.h"

#include <cmath>

#include "app/ShortAmount.h"

namespace app {

PrizeCountUp::Step PrizeCountUp::calc(double fieldY) {
    Step out;
    // The first step: numberu is 0 (an amount of 0 or a negative one stays there, as before).
    if (numberu == 0) {
        if (!started_) {
            savedY_ = fieldY;
            y_ = fieldY;
            started_ = true;
        }
        if (sndAllow_ && numberu2 > kSteps) out.playCoin = true;
    }
    numberu += std::floor(numberu2 / kSteps);
    if (numberu > numberu2) numberu = numberu2;
    else if (numberu2 < kSteps) numberu = numberu2;
    out.text = shortAmount(numberu);

    size += 1;
    if (size > kMaxSize) size = kMaxSize;
    else y_ -= kRisePerStep;

    if (numberu == numberu2) {
        out.finished = true;
        y_ = savedY_;
        size = kEndSize;
    }
    out.size = size;
    out.y = y_;
    return out;
}

}  // namespace app
