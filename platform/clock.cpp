// Clocks: the time-stamp counter through the compiler intrinsic on x86 (the performance
// counter stands in elsewhere), the monotonic performance counter, and cpuid.
#include "platform/clock.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define FOGDEMO_X86 1
#endif

namespace platform {

uint64_t performanceCounter()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t performanceFrequency() { return 1000000000ull; }

uint64_t readTimeStampCounter()
{
#ifdef FOGDEMO_X86
    return __rdtsc();
#else
    return performanceCounter();
#endif
}

bool cpuid(uint32_t leaf, uint32_t regs[4])
{
#ifdef FOGDEMO_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(leaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
    return true;
#else
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    (void)leaf;
    return false;
#endif
}

void sleepMilliseconds(int ms)
{
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

}  // namespace platform
