// Reading the stored FogDistance; a value that names no source keeps the default and says so once.
#include "demo/fog_distance_setting.h"

#include "demo/stored_choice.h"

FogDistance chooseFogDistance(const RunOptions& options)
{
    if (options.hasFogDistance)
        return options.fogDistance;
    // In the order of the stored numbers: 0 program, 1 texture.
    static const FogDistance SOURCES[] = {FogDistance::Program, FogDistance::Texture};
    static const char* const NAMES[] = {fogDistanceName(SOURCES[0]), fogDistanceName(SOURCES[1])};
    return SOURCES[readStoredChoice("FogDistance", NAMES, 2, "fog distance source")];
}
