// Files the batch modes write (the benchmark's results and plot, the export's music): the
// whole content is written, synced and put in place, every step checked, so a full disk or a
// missing folder is a failure the run reports, never a half-written file, and never the loss
// of the older file of that name.
#pragma once

#include <cstddef>
#include <string>

// Writes size bytes to path, replacing the file only once every byte is written and synced
// (a temporary file beside it is renamed over it). False with the reason in error when that
// fails; the older file of that name is then untouched.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string& error);
inline bool writeOutputFile(const std::string& path, const std::string& text, std::string& error)
{
    return writeOutputFile(path, text.data(), text.size(), error);
}

// Null when the folder that is to hold path exists; otherwise a short reason.
const char* outputFolderProblem(const std::string& path);

// Why an image could not be written to path, for a message: the folder's problem, else the
// system's error (errno, cleared by the caller before the write), else a general reason.
std::string imageWriteProblem(const std::string& path);
