// Files the batch modes write (the benchmark's results and plot, the export's music): the
// whole content is written, flushed and closed, every step checked, so a full disk or a
// missing folder is a failure the run reports and never a half-written file it keeps quiet.
#pragma once

#include <cstddef>
#include <string>

// Writes size bytes to path, replacing the file. False with the reason in error when any byte
// was not written or the file could not be closed; a regular file left incomplete is removed.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string& error);
inline bool writeOutputFile(const std::string& path, const std::string& text, std::string& error)
{
    return writeOutputFile(path, text.data(), text.size(), error);
}

// Null when the folder that is to hold path exists; otherwise a short reason.
const char* outputFolderProblem(const std::string& path);
