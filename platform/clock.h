// Clocks and processor identification: the time-stamp counter (with the performance counter
// standing in on processors without one), the performance counter and its frequency, and
// the processor identification instruction.
#pragma once

#include <cstdint>

namespace platform {

uint64_t readTimeStampCounter();
uint64_t performanceCounter();
uint64_t performanceFrequency();

// Runs the identification instruction for a leaf; false when the processor has none.
// regs receives EAX, EBX, ECX, EDX.
bool cpuid(uint32_t leaf, uint32_t regs[4]);

// Sleeps the calling thread (used only by tests and batch modes that pace themselves).
void sleepMilliseconds(int ms);

}  // namespace platform
