// The stored choices of a run: a value read by name (any case) or by number, anything else the
// default with one line on standard error per value name; --draw and --fog-distance win for
// their run and store nothing; otherwise the stored DrawPath and FogDistance decide.
#include <gtest/gtest.h>

#include "demo/draw_path_setting.h"
#include "demo/fog_distance_setting.h"
#include "demo/stored_choice.h"
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

using testsupport::ScratchSettings;

namespace {

const int NOTHING = -1000;  // for store(): no value at all

// Stores the value as text, else as a number unless it is NOTHING.
void store(const char* name, const char* text, int number)
{
    SettingsStore store;
    store.load();
    store.removeValue(name);
    if (text)
        store.writeString(name, text);
    else if (number != NOTHING)
        store.writeInt(name, number);
    ASSERT_TRUE(store.save());
}

}  // namespace

TEST(StoredChoice, ANameOrANumberChoosesAnythingElseKeepsTheFirstAndSaysSoOnce)
{
    ScratchSettings settings;
    const char* const NAMES[] = {"first", "second", "third"};
    struct Case {
        const char* what;
        const char* storedText;  // null: the number, or nothing for NOTHING
        int storedNumber;
        int expected;
        bool complaint;
    } cases[] = {
        {"nothing stored", nullptr, NOTHING, 0, false},
        {"a name", "third", 0, 2, false},
        {"a name in another case", "SeCoNd", 0, 1, false},
        {"a number", nullptr, 2, 2, false},
        {"an unknown name", "fourth", 0, 0, true},
        {"a number out of range", nullptr, 3, 0, false},  // said once already for this value name
        {"a negative number", nullptr, -7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store("Choice", c.storedText, c.storedNumber);
        testing::internal::CaptureStderr();
        EXPECT_EQ(readStoredChoice("Choice", NAMES, 3, "test choice"), c.expected);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!err.empty(), c.complaint) << err;
        if (c.complaint) {
            EXPECT_EQ(err,
                      "fogdemo: the stored Choice names no test choice (\"first\", \"second\", \"third\", 0 to 2); "
                      "using \"first\"\n");
        }
    }
    // Another value is told of on its own.
    store("OtherChoice", nullptr, 9);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readStoredChoice("OtherChoice", NAMES, 3, "test choice"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the stored OtherChoice"), std::string::npos);

    EXPECT_EQ(choiceFromName("Third", NAMES, 3), 2);
    EXPECT_EQ(choiceFromName("", NAMES, 3), -1);
    EXPECT_EQ(choiceFromName(nullptr, NAMES, 3), -1);
}

TEST(StoredChoice, TheOptionsOverrideTheStoredDrawPathAndFogDistanceWhichOtherwiseDecide)
{
    ScratchSettings settings;
    RunOptions options;
    EXPECT_EQ(chooseDrawPath(options), DrawPath::Batched);
    EXPECT_EQ(chooseFogDistance(options), FogDistance::Program);

    store("DrawPath", "immediate", 0);
    store("FogDistance", nullptr, 1);
    EXPECT_EQ(chooseDrawPath(options), DrawPath::Immediate);
    EXPECT_EQ(chooseFogDistance(options), FogDistance::Texture);
    store("FogDistance", "Program", 0);
    EXPECT_EQ(chooseFogDistance(options), FogDistance::Program);

    store("FogDistance", "texture", 0);
    options.hasDrawPath = options.hasFogDistance = true;
    options.drawPath = DrawPath::Batched;
    options.fogDistance = FogDistance::Program;
    EXPECT_EQ(chooseDrawPath(options), DrawPath::Batched);
    EXPECT_EQ(chooseFogDistance(options), FogDistance::Program);
    // The options stored nothing.
    SettingsStore stored;
    stored.load();
    TextString text;
    EXPECT_TRUE(stored.readString("FogDistance", &text));
    EXPECT_STREQ(text.c_str(), "texture");
}
