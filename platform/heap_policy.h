// The C library's heap under the graphics driver's working memory: kept at its top from frame
// to frame, and given back to the system between the show's passes.
#pragma once

namespace platform {

// A software driver (Mesa's llvmpipe) bins each frame into 64 KiB blocks, hundreds of
// megabytes of them in the demo's busiest frames, and frees them once the frame is drawn.
// glibc's heap keeps that space where small allocations stay between the blocks, and over
// many passes it grows by steps. Called once per pass of the show (a few milliseconds).
void returnFreeHeapMemory();

// The same driver takes megabytes at the top of the heap for a frame's binned triangles and
// frees them when it is drawn; glibc then gives the top back at once and the next frame faults
// every page in anew (some 400 page faults a frame in the sky scene). Keeps that much free at
// the top instead; called once at start.
void keepHeapTopBetweenFrames(int bytes);

}  // namespace platform
