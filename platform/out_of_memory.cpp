// A terminate handler that tells an uncaught std::bad_alloc from other causes by the
// exception's type (the C++ ABI's __cxa_current_exception_type: nothing is caught or
// rethrown), writes its line without allocating and exits with status 1.
#include "platform/out_of_memory.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <new>
#include <typeinfo>
#include <unistd.h>

namespace platform {

namespace {

char message[160];
size_t messageLength = 0;

[[noreturn]] void onTerminate()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type && (*type == typeid(std::bad_alloc) || *type == typeid(std::bad_array_new_length))) {
        ssize_t written = write(STDERR_FILENO, message, messageLength);
        (void)written;
        _exit(1);
    }
    std::abort();
}

}  // namespace

void endRunsOutOfMemoryWithAMessage(const char* program)
{
    static const char* const TEXT =
        ": out of memory in a library the program uses (the graphics driver, most likely); give the program more "
        "memory (ulimit -v) or draw a smaller --size\n";
    const size_t name = std::strlen(program);
    if (name + std::strlen(TEXT) >= sizeof message)
        return;
    std::memcpy(message, program, name);
    std::memcpy(message + name, TEXT, std::strlen(TEXT));
    messageLength = name + std::strlen(TEXT);
    std::set_terminate(onTerminate);
}

}  // namespace platform
