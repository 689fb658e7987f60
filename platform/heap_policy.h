// The C library's heap policy for the graphics driver's working memory: blocks of 64 KiB
// and more get mappings of their own, which go back to the system as soon as they are
// freed, instead of space in the heap, which the heap keeps.
#pragma once

namespace platform {

// A software driver (Mesa's llvmpipe) bins each frame into 64 KiB blocks, some 200 MB of
// them in the demo's busiest frames, and frees them once the frame is drawn. In glibc's heap
// the small allocations that stay pin that space, so a long run's memory climbs by steps of
// tens of megabytes. Called before the first context is made; later calls do nothing.
void keepLargeBlocksOutOfTheHeap();

}  // namespace platform
