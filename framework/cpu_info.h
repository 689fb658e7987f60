// The processor's vendor and brand strings, and the calibration of the time-stamp counter
// against the performance counter.
#pragma once

#include <cstdint>

struct CpuInfo {
    char vendor[13];  // 12 characters and a terminator
    char brand[49];   // 48 characters and a terminator; empty when the processor has none
};

extern CpuInfo cpuInfo;

// Fills cpuInfo from the processor identification instruction.
void ProbeCpu();
// Time-stamp-counter ticks per second, measured against the performance counter over a
// busy loop of a million iterations.
uint64_t MeasureCpuHz();
