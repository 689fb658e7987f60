// The pieces made from the one entry-point list agree: the core table fills the OpenGL 1.1
// and platform calls and leaves every extension call empty, and the recording table of the
// tests has a recorder for every call, so a line added to the list is recorded without
// more code. The test reads the list itself with its own definitions of the list's macros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opengl/gl_entry_points.h"
#include "tests/opengl/recording_gl.h"

namespace {

struct ListedCall {
    std::string name;
    bool core;  // filled by coreGLEntryPoints
    bool set;   // the table at hand holds a function for it
};

std::vector<ListedCall> listedCalls(const GLEntryPoints& t)
{
    std::vector<ListedCall> calls;
#define CORE_CALL(name) calls.push_back({#name, true, t.name != nullptr});
#define EXTENSION_CALL(name) calls.push_back({#name, false, t.name != nullptr});
#define VERSIONED_CALL(type, name, major, minor) EXTENSION_CALL(name)
#define FRAMEBUFFER_CALL(type, name, extensionName) EXTENSION_CALL(name)
#define PLATFORM_CALL(result, name, parameters, function) CORE_CALL(name)
#include "opengl/gl_entry_point_list.inc"
    return calls;
}

TEST(GLEntryPointList, TheCoreTableHoldsTheCoreCallsOnly)
{
    const std::vector<ListedCall> calls = listedCalls(coreGLEntryPoints());
    for (const ListedCall& c : calls)
        EXPECT_EQ(c.set, c.core) << c.name;
}

TEST(GLEntryPointList, TheRecordingTableRecordsEveryCall)
{
    for (const ListedCall& c : listedCalls(recording::table()))
        EXPECT_TRUE(c.set) << c.name;

    // A call without a recorder of its own is recorded as made.
    recording::reset();
    const GLEntryPoints gl = recording::table();
    gl.glScissor(1, 2, 30, 40);
    gl.glOrtho(0, 1.5, 0, 2, -1, 1);
    gl.glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 16, 32, nullptr);
    EXPECT_EQ(recording::take(),
              (std::vector<std::string>{"glScissor(0x1, 0x2, 0x1E, 0x28)", "glOrtho(0, 1.5, 0, 2, -1, 1)",
                                        "glBufferSubDataARB(0x8892, 0x10, 0x20, null)"}));
}

}  // namespace
