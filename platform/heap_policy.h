// The C library's heap between the show's passes: the space the graphics driver's working
// memory left free inside the heap goes back to the system.
#pragma once

namespace platform {

// A software driver (Mesa's llvmpipe) bins each frame into 64 KiB blocks, hundreds of
// megabytes of them in the demo's busiest frames, and frees them once the frame is drawn.
// glibc's heap keeps that space where small allocations stay between the blocks, and over
// many passes it grows by steps. Called once per pass of the show (a few milliseconds).
void returnFreeHeapMemory();

}  // namespace platform
