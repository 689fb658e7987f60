// Opening a file of outside data for reading: only regular files are accepted, and the open
// itself never waits, so a pipe, a device or a socket put in place of a level, path, sound,
// picture or settings file is refused at once instead of blocking the program forever.
#pragma once

#include <cstdio>

// What an open found; fileProblem (file_problem.h) puts a failure in words for messages.
enum class OpenResult { OK, MISSING, NOT_REGULAR, FAILED };

// A blocking descriptor on the regular file at path, or -1 with *result saying why (errno
// is kept from the failing call). *size (when given) receives the file's size.
int openRegularFile(const char* path, OpenResult* result = nullptr, long long* size = nullptr);
// The same as a C stream opened for binary reading; null on failure.
FILE* openRegularStream(const char* path, OpenResult* result = nullptr, long long* size = nullptr);
