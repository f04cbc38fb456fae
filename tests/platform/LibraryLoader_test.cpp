/*
 * Opens system libraries by name and looks up functions in them, then runs a load function through
 * LateLoad and checks that its result is kept.
 */
#include "platform/LibraryLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

TEST(SharedLibraries, FindsFunctionsAndSaysWhatIsMissing) {
    SharedLibraries math;
    ASSERT_TRUE(math.open({"libm.so.6"})) << math.error();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math.find("cos", cosine));
    EXPECT_DOUBLE_EQ(cosine(0), 1);
    void (*none)() = nullptr;
    EXPECT_FALSE(math.find("no_such_function_here", none));
    EXPECT_EQ(math.error(), "missing function no_such_function_here");

    SharedLibraries missing;
    // The first library exists, but one name that cannot be opened fails the whole call, and the
    // error names it.
    EXPECT_FALSE(missing.open({"libm.so.6", "libno-such-library.so.7"}));
    EXPECT_NE(missing.error().find("libno-such-library.so.7"), std::string::npos);
}

namespace {
int loads = 0;
int countedLoad() { return ++loads; }
}  // namespace

TEST(LateLoad, RunsOnceOnAWorkerAndHandsItsResultOver) {
    LateLoad<int> late(&countedLoad);
    EXPECT_EQ(late.wait(), 1);
    ASSERT_NE(late.ready(), nullptr);
    EXPECT_EQ(*late.ready(), 1);
    // A second start after completion must not load again, or wait() would return 2.
    late.start();
    EXPECT_EQ(late.wait(), 1);
    EXPECT_EQ(loads, 1);
}
