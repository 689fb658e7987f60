// The numbered frames of an export (frame_00000.png, frame_00001.png, …): their names, and
// the folder made ready and tidied around an export — what a killed export into it left
// (temporary frames and music), and the frames of an earlier, longer export past the new
// export's last frame, which would otherwise lie beside the new ones as if they belonged.
#pragma once

#include <string>

// folder/frame_<index, five digits or more>.png
std::string exportedFramePath(const std::string& folder, long index);
// True when name is one this program gives an exported frame; its number in *index.
bool isExportedFrameName(const std::string& name, long* index);

// Removes the temporary files of frames and of music.wav that a killed export into folder
// left (those no running export holds).
void removeStaleExportTemporaries(const std::string& folder);

struct RemovedFrames {
    long count = 0;
    long first = -1, last = -1;  // the lowest and highest number removed
};
// Removes the exported frames numbered from `from` on: regular files under this program's
// frame names only (links, folders and other names stay).
RemovedFrames removeFramesFrom(const std::string& folder, long from);
