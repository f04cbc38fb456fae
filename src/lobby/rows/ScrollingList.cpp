#include "lobby/rows/ScrollingList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lobby::rows {

void ScrollingList::setContent(int rows, double drawnHeight) {
    rows_ = rows;
    drawnHeight_ = drawnHeight;
}

double ScrollingList::lowest() const {
    // A list shorter than the visible area keeps its start in place.
    return std::min(rules_.height - drawnHeight_, rules_.top);
}

void ScrollingList::press(int row, double pointerY) {
    pressedRow_ = row;
    phase_ = Phase::Pressed;
    miscat_ = false;
    speedArray_.fill(0);
    speed_ = 0;
    prevY_ = pointerY - y_;
}

void ScrollingList::dragStep(double pointerY) {
    if (phase_ != Phase::Pressed || !canScroll()) return;
    // The pointer is measured in the list's own coordinates, before and after the move, so d
    // is the finger's movement since the previous frame even where the list stops at an end.
    double d = (pointerY - y_) - prevY_;
    y_ = std::clamp(y_ + d, lowest(), highest());
    std::rotate(speedArray_.begin(), speedArray_.begin() + 1, speedArray_.end());
    speedArray_.back() = d;
    if (std::fabs(d) > rules_.moveThreshold) miscat_ = true;
    prevY_ = pointerY - y_;
}

ScrollingList::Release ScrollingList::release() {
    if (phase_ != Phase::Pressed) return Release::None;
    speed_ = std::accumulate(speedArray_.begin(), speedArray_.end(), 0.0) / kSpeedSamples;
    if (miscat_) {
        phase_ = Phase::Gliding;
        return Release::Glide;
    }
    phase_ = Phase::Idle;
    return Release::Tap;
}

void ScrollingList::glideStep() {
    if (phase_ != Phase::Gliding) return;
    auto end = [this](double at) {
        y_ = at;
        speed_ = 0;
        phase_ = Phase::Idle;
    };
    if (std::fabs(speed_) < rules_.stopSpeed) return end(y_);
    bool inside = speed_ < 0 ? y_ + speed_ > lowest() : y_ + speed_ < highest();
    if (!inside) return end(speed_ < 0 ? lowest() : highest());
    y_ += speed_;
    speed_ -= speed_ / rules_.drag;
}

}  // namespace lobby::rows
