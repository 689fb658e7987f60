// Processor identification and the calibration of the time-stamp counter.
#include "framework/cpu_info.h"

#include <cstring>

#include "platform/clock.h"

CpuInfo cpuInfo;

void ProbeCpu()
{
    std::memset(&cpuInfo, 0, sizeof cpuInfo);
    uint32_t r[4];
    if (!platform::cpuid(0, r))
        return;
    // The vendor string is EBX, EDX, ECX in this order.
    std::memcpy(cpuInfo.vendor + 0, &r[1], 4);
    std::memcpy(cpuInfo.vendor + 4, &r[3], 4);
    std::memcpy(cpuInfo.vendor + 8, &r[2], 4);
    cpuInfo.vendor[12] = '\0';
    if (r[0] < 1)
        return;
    platform::cpuid(1, r);  // feature bits: nothing reads them

    platform::cpuid(0x80000000u, r);
    const uint32_t highestExtended = r[0];
    if (highestExtended < 0x80000001u)
        return;
    platform::cpuid(0x80000001u, r);
    for (uint32_t leaf = 0x80000002u; leaf <= 0x80000004u && leaf <= highestExtended; ++leaf) {
        platform::cpuid(leaf, r);
        const size_t offset = (leaf - 0x80000002u) * 16;
        std::memcpy(cpuInfo.brand + offset, r, 16);
        cpuInfo.brand[offset + 16] = '\0';
    }
}

uint64_t MeasureCpuHz()
{
    const uint64_t f = platform::performanceFrequency();
    const uint64_t q0 = platform::performanceCounter();
    const uint64_t t0 = platform::readTimeStampCounter();
    for (volatile int i = 0; i < 1000000; i = i + 1) {}
    const uint64_t q1 = platform::performanceCounter();
    const uint64_t t1 = platform::readTimeStampCounter();
    const uint64_t dq = q1 - q0;
    if (dq == 0)
        return f;
    // (t1 − t0)·f / (q1 − q0) without overflowing 64 bits for any realistic interval.
    return static_cast<uint64_t>(static_cast<unsigned __int128>(t1 - t0) * f / dq);
}
