// Why a data file cannot be read, in a few words for a message ("not found", "a folder, not a
// file", "cannot be read: Permission denied"), found without opening it (so a FIFO in its
// place never blocks the question).
#pragma once

// Null when path names a regular file this process may read; otherwise a short reason, valid
// until the next call.
const char* fileProblem(const char* path);
