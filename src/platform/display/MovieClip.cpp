/*
 * Keeps a child list per frame and mirrors the current one into the container. The lists retain
 * their objects while a frame is hidden, and showFrame does each swap, whether asked by number or
 * by label. Frame numbers start at 1, so the vector index is always one less.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>

namespace platform {

int MovieClip::addFrame(std::vector<DisplayObjectPtr> children, std::string label) {
    frames_.push_back(Frame{std::move(label), std::move(children)});
    int number = static_cast<int>(frames_.size());
    if (number == 1) {
        current_ = 1;
        for (std::size_t i = 0; i < frames_[0].children.size(); ++i)
            addChildAt(frames_[0].children[i], static_cast<int>(i));
    }
    return number;
}

void MovieClip::addToFrame(int frame, DisplayObjectPtr child) {
    if (frame < 1 || frame > static_cast<int>(frames_.size()) || !child) return;
    auto& list = frames_[static_cast<std::size_t>(frame - 1)].children;
    list.push_back(child);
    // The new entry goes just above the frame's earlier children, below those added by code.
    if (frame == current_) addChildAt(child, static_cast<int>(list.size()) - 1);
}

void MovieClip::showFrame(int frame) {
    if (frames_.empty()) return;
    frame = std::clamp(frame, 1, static_cast<int>(frames_.size()));
    if (frame == current_) return;
    // A child that code has since moved to another parent is left there.
    for (const auto& c : frames_[static_cast<std::size_t>(current_ - 1)].children)
        if (c->parentRaw() == this) removeChild(c);
    current_ = frame;
    const auto& next = frames_[static_cast<std::size_t>(frame - 1)].children;
    // Inserting from index 0 upwards keeps code-added children on top.
    for (std::size_t i = 0; i < next.size(); ++i) addChildAt(next[i], static_cast<int>(i));
}

void MovieClip::gotoAndStop(int frame) { showFrame(frame); }

bool MovieClip::gotoAndStop(std::string_view label) {
    int f = frameOfLabel(label);
    if (f == 0) return false;
    showFrame(f);
    return true;
}

int MovieClip::frameOfLabel(std::string_view label) const {
    for (std::size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i].label == label) return static_cast<int>(i) + 1;
    // Zero can mean "absent" because frames start at 1; with duplicate labels the first frame
    // wins.
    return 0;
}

std::string MovieClip::currentLabel() const {
    if (frames_.empty()) return "";
    return frames_[static_cast<std::size_t>(current_ - 1)].label;
}

}  // namespace platform
