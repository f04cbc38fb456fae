#include "platform/support/AllocationProbe.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace testing_support {
namespace {

// Per thread: helper threads of other tests (resolvers, local servers) never disturb a probe.
struct Counters {
    bool armed = false;
    long long held = 0;  // signed: blocks from before the start may be freed while armed
    long long peak = 0;
    std::size_t total = 0;
};
thread_local Counters counters;

void* allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (counters.armed) {
        const auto usable = static_cast<long long>(malloc_usable_size(p));
        counters.held += usable;
        counters.total += static_cast<std::size_t>(usable);
        if (counters.held > counters.peak) counters.peak = counters.held;
    }
    return p;
}

void release(void* p) noexcept {
    if (!p) return;
    if (counters.armed) counters.held -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

AllocationProbe::AllocationProbe() { counters = Counters{true, 0, 0, 0}; }
AllocationProbe::~AllocationProbe() { counters.armed = false; }
std::size_t AllocationProbe::peakBytes() const { return static_cast<std::size_t>(counters.peak); }
std::size_t AllocationProbe::totalBytes() const { return counters.total; }

}  // namespace testing_support

// The replaceable forms that the others (nothrow, array) fall back on.
void* operator new(std::size_t size) { return testing_support::allocate(size); }
void* operator new[](std::size_t size) { return testing_support::allocate(size); }
void operator delete(void* p) noexcept { testing_support::release(p); }
void operator delete[](void* p) noexcept { testing_support::release(p); }
void operator delete(void* p, std::size_t) noexcept { testing_support::release(p); }
void operator delete[](void* p, std::size_t) noexcept { testing_support::release(p); }
