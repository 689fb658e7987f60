// Internal to platform/: starts SDL's video and event subsystems on first use (reference
// counted by SDL) and tells whether a display is reachable.
#pragma once

namespace platform {

bool ensureVideo();
bool displayAvailable();

}  // namespace platform
