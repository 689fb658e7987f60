// Operating-system services: the program's folder and the working directory, screen size,
// the desktop folder, message boxes that never block a batch run, and the last system error.
#pragma once

#include <string>

namespace platform {

// The folder that holds the running program, from /proc/self/exe (symlinks resolved);
// empty when it cannot be found.
std::string programFolder();
bool setWorkingDirectory(const std::string& path);
// The working directory, however long; empty when it has no name (it was deleted).
std::string workingDirectory();

// The value of an environment variable that names a folder (HOME, XDG_CONFIG_HOME, …) when
// it is an absolute path; empty when it is unset, empty or relative. A relative value would
// name a folder below wherever the program stands (its own folder), so it is ignored, with
// one line on standard error the first time.
std::string absoluteFolderVariable(const char* variable);
// True when path names an existing folder (a symbolic link to one counts).
bool isDirectory(const std::string& path);

// Size of the primary display's desktop in pixels (1024 × 768 when there is no display).
void screenSize(int* width, int* height);

// The user's desktop folder (XDG_DESKTOP_DIR, else ~/Desktop), or the home folder when
// that does not exist.
std::string desktopFolder();

enum class MessageIcon { Error, Information, Warning };
// Shows a message box; the text always goes to standard error as well. With batch mode on,
// or without a display, only standard error is used, so that a run never blocks on a box.
void showMessageBox(const char* text, const char* caption, MessageIcon icon);
void setBatchMode(bool batch);
bool batchMode();

// The calling thread's last system error (errno, then SDL's error text), and its reset.
int lastErrorCode();
// Text of the last error; empty when there is none.
std::string lastErrorText(int code);
void clearLastError();

}  // namespace platform
