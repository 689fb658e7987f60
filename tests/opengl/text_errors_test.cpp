// Text quads, error text, the console's GL questions and the initial state, on the
// recording table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opengl/gl_errors.h"
#include "opengl/gl_initial_state.h"
#include "opengl/gl_queries.h"
#include "opengl/text_drawing.h"
#include "tests/opengl/recording_gl.h"

using recording::call;
using Calls = std::vector<std::string>;

namespace {

// These calls open every text drawing here. The projection puts 0,0 at the upper left and 1,1 at
// the lower right, so positions and glyph sizes are fractions of the viewport and a larger y lies
// further down. The list ends inside glBegin, so each expectation has to add its own glEnd.
const Calls TEXT_SETUP = {
    call("glMatrixMode", GL_MODELVIEW),
    call("glLoadIdentity"),
    call("glMatrixMode", GL_PROJECTION),
    call("glLoadIdentity"),
    call("glOrtho", 0.0, 1.0, 1.0, 0.0, -1.0, 100.0),
    call("glBegin", GL_QUADS),
};

// The four vertices of one glyph quad.
Calls quad(float s, float t, float x, float y, float w, float h)
{
    // One cell is 1/16 of the font texture, so a 16 x 16 grid holds all 256 byte values: column is
    // the byte modulo 16, row the byte divided by 16.
    const float cell = 0.0625f;
    // The corners go upper left, upper right, lower right, lower left. Each texture coordinate
    // comes before its vertex because glVertex takes the coordinate that is current at that
    // moment.
    return {call("glTexCoord2f", s, t),
            call("glVertex2f", x, y),
            call("glTexCoord2f", s + cell, t),
            call("glVertex2f", x + w, y),
            call("glTexCoord2f", s + cell, t + cell),
            call("glVertex2f", x + w, y + h),
            call("glTexCoord2f", s, t + cell),
            call("glVertex2f", x, y + h)};
}

// The left operand is taken by value, so a chain that starts with TEXT_SETUP extends a copy and
// leaves the shared constant as it was.
Calls operator+(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Recorded : public ::testing::Test {
protected:
    void SetUp() override { recording::reset(); }
    GLEntryPoints gl = recording::table();
};

TEST_F(Recorded, TextRunsInCellsAndLines)
{
    // The newline draws no quad: it sets x back to the starting 0.1 and moves y down by one glyph
    // height, to 0.1 + 0.03.
    drawTextQuads(gl, "ab\ncd", 0.1f, 0.1f, 0.02f, 0.03f);
    // 'a' = 97: column 1, row 6; 'c' = 99: column 3, row 6.
    const float row6 = 6 * 0.0625f;
    // The positions stay written as float sums, since a literal such as 0.12f could round
    // differently from 0.1f + 0.02f.
    const Calls expected = TEXT_SETUP + quad(1 * 0.0625f, row6, 0.1f, 0.1f, 0.02f, 0.03f) +
                           quad(2 * 0.0625f, row6, 0.1f + 0.02f, 0.1f, 0.02f, 0.03f) +
                           quad(3 * 0.0625f, row6, 0.1f, 0.1f + 0.03f, 0.02f, 0.03f) +
                           quad(4 * 0.0625f, row6, 0.1f + 0.02f, 0.1f + 0.03f, 0.02f, 0.03f) + Calls{call("glEnd")};
    EXPECT_EQ(recording::take(), expected);
}

TEST_F(Recorded, EveryOtherByteDrawsItsCell)
{
    // Byte 255 must land in column 15, row 15 (15 / 16 = 0.9375), which requires reading it as
    // unsigned even where char is signed. Carriage return (13) and tab (9) draw cells of row 0 and
    // advance x by one glyph width like a letter.
    drawTextQuads(gl, "\xff\r\t", 0.0f, 0.0f, 0.1f, 0.1f);
    const Calls expected = TEXT_SETUP + quad(0.9375f, 0.9375f, 0.0f, 0.0f, 0.1f, 0.1f) +
                           quad(13 * 0.0625f, 0.0f, 0.1f, 0.0f, 0.1f, 0.1f) +
                           quad(9 * 0.0625f, 0.0f, 0.2f, 0.0f, 0.1f, 0.1f) + Calls{call("glEnd")};
    EXPECT_EQ(recording::take(), expected);
}

TEST_F(Recorded, AnEmptyTextDrawsNothingBetweenBeginAndEnd)
{
    drawTextQuads(gl, "", 0.5f, 0.5f, 0.1f, 0.1f);
    // take() also empties the recording, so the null text below is compared with its own calls
    // alone.
    EXPECT_EQ(recording::take(), TEXT_SETUP + Calls{call("glEnd")});
    drawTextQuads(gl, nullptr, 0.5f, 0.5f, 0.1f, 0.1f);
    EXPECT_EQ(recording::take(), TEXT_SETUP + Calls{call("glEnd")});
}

TEST_F(Recorded, ErrorsAreNamedInTheOrderReported)
{
    struct Case {
        std::vector<GLenum> errors;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{GL_INVALID_VALUE}, "GL_INVALID_VALUE"},
        {{GL_INVALID_ENUM, GL_INVALID_OPERATION}, "GL_INVALID_ENUM,GL_INVALID_OPERATION"},
        {{0x506}, "Unknown error: 0x506"},
        {{GL_STACK_OVERFLOW, GL_STACK_UNDERFLOW, GL_OUT_OF_MEMORY, 0x1234},
         "GL_STACK_OVERFLOW,GL_STACK_UNDERFLOW,GL_OUT_OF_MEMORY,Unknown error: 0x1234"},
    };
    for (const Case& c : cases) {
        // The queue holds what the context will report, one error per query. All of them have to
        // be read, as one query does not clear the rest.
        recording::log().errors.assign(c.errors.begin(), c.errors.end());
        EXPECT_STREQ(collectGLErrors(gl).c_str(), c.text);
        EXPECT_TRUE(recording::log().errors.empty());
        EXPECT_STREQ(collectGLErrors(gl).c_str(), "");  // collecting cleared them
    }
}

TEST_F(Recorded, AnErrorThatNeverClearsDoesNotHang)
{
    // A thousand queued errors play the part of a context that keeps reporting. Only the return
    // with some text is checked, not how many errors are read before giving up.
    recording::log().errors.assign(1000, GL_OUT_OF_MEMORY);
    const TextString text = collectGLErrors(gl);
    EXPECT_GT(text.length, 0);
}

TEST_F(Recorded, TheConsoleAsksTheContext)
{
    recording::log().strings[GL_EXTENSIONS] = "GL_ARB_multitexture GL_EXT_texture3D ";
    recording::log().strings[GL_VENDOR] = "Vendor Inc.";
    recording::log().strings[GL_RENDERER] = "Some renderer";
    recording::log().strings[GL_VERSION] = "1.5 Build 7";
    TextString result;
    // Leftover text shows that an answer replaces the string instead of being appended to it.
    result.assign("old");
    answerExtensions(gl, false, result);
    // Each space in the context's string becomes a line break, the trailing one included, so the
    // last name ends its line too.
    EXPECT_STREQ(result.c_str(), "GL_ARB_multitexture\r\nGL_EXT_texture3D\r\n");
    const struct {
        GLenum name;
        const char* answer;
    } cases[] = {{GL_VENDOR, "Vendor Inc."}, {GL_RENDERER, "Some renderer"}, {GL_VERSION, "1.5 Build 7"}};
    for (const auto& c : cases) {
        result.assign("old");
        answerContextString(gl, c.name, result);
        EXPECT_STREQ(result.c_str(), c.answer) << c.name;
    }
    // The loader's own list instead of the context's string.
    answerExtensions(gl, true, result);
    EXPECT_NE(std::string(result.c_str()).find("GL_EXT_texture3D "), std::string::npos) << result.c_str();
    EXPECT_EQ(std::string(result.c_str()).find("\r\nGL_ARB_multitexture\r\n"), std::string::npos);

    recording::log().strings.clear();  // a context that answers nothing
    // The result still holds the loader's list here, so an empty string proves that a missing
    // answer clears it.
    answerContextString(gl, GL_VENDOR, result);
    EXPECT_STREQ(result.c_str(), "");
}

TEST_F(Recorded, TheInitialState)
{
    setInitialGLState(gl, false);
    // The planes hand z to R and w to Q unchanged. GL starts with all-zero planes for these two
    // coordinates, so generated R and Q would otherwise be 0.
    const Calls plain = {call("glPixelStorei", GL_UNPACK_ALIGNMENT, 1),
                         call("glFrontFace", GL_CW),
                         call("glTexGenfv", GL_R, GL_OBJECT_PLANE, 0.0f, 0.0f, 1.0f, 0.0f),
                         call("glTexGenfv", GL_Q, GL_OBJECT_PLANE, 0.0f, 0.0f, 0.0f, 1.0f),
                         call("glTexGenfv", GL_R, GL_EYE_PLANE, 0.0f, 0.0f, 1.0f, 0.0f),
                         call("glTexGenfv", GL_Q, GL_EYE_PLANE, 0.0f, 0.0f, 0.0f, 1.0f)};
    EXPECT_EQ(recording::take(), plain);
    setInitialGLState(gl, true);
    EXPECT_EQ(recording::take(), plain + Calls{call("glEnable", GL_MULTISAMPLE_ARB)});
}

}  // namespace
