// A container whose look changes by frame: each numbered frame (1-based, optionally
// labelled) holds its own list of children; gotoAndStop swaps the current frame's children
// for the new frame's. Children added by code stay above the frame's children and survive
// frame changes. A clip without frames has one empty frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class MovieClip : public DisplayObjectContainer {
public:
    // Appends a frame and returns its number. The first frame added is shown at once.
    int addFrame(std::vector<DisplayObjectPtr> children = {}, std::string label = "");
    // Adds a child to an existing frame's list (shown at once if that frame is current).
    void addToFrame(int frame, DisplayObjectPtr child);

    // Frame numbers are clamped to 1 .. totalFrames.
    void gotoAndStop(int frame);
    // False (and no change) when no frame has the label.
    bool gotoAndStop(std::string_view label);
    int currentFrame() const { return current_; }
    int totalFrames() const { return frames_.empty() ? 1 : static_cast<int>(frames_.size()); }
    // The label of the current frame, "" when it has none.
    std::string currentLabel() const;
    int frameOfLabel(std::string_view label) const;  // 0 when absent

private:
    struct Frame {
        std::string label;
        std::vector<DisplayObjectPtr> children;
    };
    void showFrame(int frame);

    std::vector<Frame> frames_;
    int current_ = 1;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
