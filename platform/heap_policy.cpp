// The heap policy (see heap_policy.h) on glibc's mallopt; other C libraries keep theirs.
#include "platform/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepLargeBlocksOutOfTheHeap()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc from raising it after each large free, which would
    // bring the driver's blocks back into the heap.
    static const bool done = mallopt(M_MMAP_THRESHOLD, 64 * 1024) != 0;
    (void)done;
#endif
}

}  // namespace platform
