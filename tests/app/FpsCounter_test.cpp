/*
 * Feeds the counter one frame every 33 ms and expects text once more than 1000 ms have passed:
 * frame 30 is at 990, frame 31 at 1023.
 */
#include "app/FpsCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(FpsCounter, ShowsAfterMoreThanASecondAndRestarts) {
    app::FpsCounter c;
    EXPECT_FALSE(c.onFrame(0));  // not started
    c.start(0);
    std::optional<std::string> shown;
    std::int64_t t = 0;
    int frames = 0;
    while (!shown) {
        t += 33;
        ++frames;
        shown = c.onFrame(t);
    }
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(*shown, "FPS: 30.3");  // 31 frames in 1.023 s: 30.30, cut
    EXPECT_FALSE(c.onFrame(t + 33));
}

}  // namespace
