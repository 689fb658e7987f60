// Returning the heap's free pages (see heap_policy.h) with glibc's malloc_trim; other C
// libraries keep their own policy.
#include "platform/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void returnFreeHeapMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepHeapTopBetweenFrames(int bytes)
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, bytes);
#else
    (void)bytes;
#endif
}

}  // namespace platform
