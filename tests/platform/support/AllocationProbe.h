// Test helper: measures the heap use of a stretch of code on the calling thread, so a test
// can show that a decoder's memory follows the bytes it was given, not the counts they claim.
// The platform test program replaces the global operator new and delete to feed it.
#pragma once

#include <cstddef>

namespace testing_support {

class AllocationProbe {
public:
    // Counts from here until the probe goes out of scope (probes do not nest).
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // The most bytes held at once since the start, over what was held at the start.
    std::size_t peakBytes() const;
    // Every byte handed out since the start, freed or not.
    std::size_t totalBytes() const;
};

}  // namespace testing_support
