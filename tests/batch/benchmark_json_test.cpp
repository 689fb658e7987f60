// The benchmark report as JSON: a JSON library reads it back whole, with the figures of the
// text report (phases, the whole pass, stages, score) as numbers and the header's texts as they
// were, whatever bytes those hold (quotes, backslashes, control characters, broken UTF-8).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/benchmark_json.h"
#include "batch/json_text.h"
#include "demo/show_timeline.h"

namespace {

using nlohmann::json;

// The made-up pass, the formatter and the expected figures share this one table, so phase indexes
// and names agree between them.
const TimelinePhases& PHASES = timeline::PHASES;

// One frame a second from 1 to 112 s, 20 ms each but the flash's 30 ms, the first three slow.
std::vector<TimedFrame> pass()
{
    // The frame count doubles as the warm-up counter: it is read before the push, so the frames at
    // 1, 2 and 3 s are marked and 109 of the 112 stay counted.
    std::vector<TimedFrame> frames;
    for (int t = 1; t <= 112; ++t) {
        const bool warmUp = frames.size() < 3;
        // Warm-up wins over the phase. Comparing with a std::string compares the characters of the
        // name, not pointers.
        const float ms = warmUp ? 900.0f : PHASES.name(PHASES.at(t)) == std::string("flash") ? 30.0f : 20.0f;
        frames.push_back({static_cast<float>(t), ms, warmUp});
    }
    return frames;
}

BenchmarkSetup setup()
{
    BenchmarkSetup b;
    b.version = "1.0.0";
    b.renderer = "llvmpipe (LLVM 15.0.6, 256 bits), Mesa";
    b.glVersion = "4.5 (Compatibility Profile) Mesa 22.3.6";
    b.cpu = "Some CPU";
    b.threads = "2 (LP_NUM_THREADS)";
    b.width = 800;
    b.height = 600;
    b.fsaaAsked = 6;
    b.fsaaObtained = 4;
    b.drawPath = "batched";
    b.step = 1.0;
    b.warmUpFrames = 3;
    b.startupSeconds = 0.25;
    // Stage times are totals in seconds over these 100 frames, not over the pass's 109 counted
    // ones. A stage total of 0.093 s thus reads back as 0.093 / 100 * 1000 = 0.93 ms a frame.
    b.stageTimes.frames = 100;
    b.stageTimes.wallSeconds[STAGE_SCENE] = 1.3;  // 13 ms a frame
    b.stageTimes.cpuSeconds[STAGE_SCENE] = 0.093;
    b.stageTimes.cpuSeconds[STAGE_CAMERA] = 0.002;
    b.stageTimes.cpuSeconds[STAGE_WAVE_REBUILD] = 0.009;
    return b;
}

json parsed(const std::string& text)
{
    // Turning exceptions off makes broken JSON a recorded failure that shows the text. The helper
    // returns a value, so it cannot use ASSERT and the caller runs on with the discarded value.
    json value = json::parse(text, nullptr, false);  // no exceptions: a discarded value on error
    EXPECT_FALSE(value.is_discarded()) << text;
    return value;
}

}  // namespace

TEST(BenchmarkJson, TheReportReadsBackWithEveryFigure)
{
    const std::vector<TimedFrame> frames = pass();
    const json r = parsed(formatBenchmarkJson(setup(), PHASES, frames));
    // Stops here on a discarded value. The report is const, so indexing it cannot add a missing
    // key: each key read below has to be in the report.
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["program"], "fogdemo");
    EXPECT_EQ(r["renderer"], "llvmpipe (LLVM 15.0.6, 256 bits), Mesa");
    EXPECT_EQ(r["size"]["width"], 800);
    EXPECT_EQ(r["size"]["height"], 600);
    EXPECT_EQ(r["fsaa"]["asked"], 6);
    EXPECT_EQ(r["fsaa"]["obtained"], 4);
    EXPECT_EQ(r["anisotropic"], false);
    EXPECT_EQ(r["draw_path"], "batched");
    EXPECT_EQ(r["pass"]["frames"], 112);
    EXPECT_DOUBLE_EQ(r["pass"]["to_seconds"].get<double>(), 112.0);
    EXPECT_EQ(r["pass"]["warm_up_frames"], 3);
    // setup() sets no stop signal, which the report gives as null rather than leaving the key out.
    EXPECT_TRUE(r["pass"]["stopped_by"].is_null());
    EXPECT_DOUBLE_EQ(r["startup_seconds"].get<double>(), 0.25);

    // The phases of the text report, in order, with the same figures.
    ASSERT_EQ(r["phases"].size(), static_cast<size_t>(PHASES.count));
    size_t counted = 0;
    for (int p = 0; p < PHASES.count; ++p) {
        const json& phase = r["phases"][p];
        // The expected figures are computed afresh from the same frames, and the tolerance leaves
        // room for rounding in the written numbers.
        const TimeSummary s = summarizeFrames(frames, PHASES, p);
        EXPECT_EQ(phase["name"], PHASES.name(p));
        EXPECT_EQ(phase["frames"].get<size_t>(), s.frames);
        EXPECT_NEAR(phase["median_ms"].get<double>(), s.median, 1e-3) << PHASES.name(p);
        EXPECT_NEAR(phase["p95_ms"].get<double>(), s.p95, 1e-3);
        EXPECT_NEAR(phase["max_ms"].get<double>(), s.max, 1e-3);
        counted += phase["frames"].get<size_t>();
    }
    // Phases must neither overlap nor leave gaps, or their sum would differ from the whole pass.
    EXPECT_EQ(r["all"]["frames"].get<size_t>(), counted);
    EXPECT_EQ(counted, 109u);  // the warm-up frames left out
    // 107 frames of 20 ms and the flash's 2 of 30 ms make 2200 ms, so 109 frames run at 49.5 fps
    // and score 50.
    EXPECT_EQ(r["score"].get<long>(), benchmarkScore(summarizeFrames(frames)));

    // Stages per frame in milliseconds, every stage by name.
    ASSERT_EQ(r["stages"].size(), static_cast<size_t>(STAGE_COUNT));
    EXPECT_EQ(r["stages"][STAGE_SCENE]["name"], "scene");
    EXPECT_NEAR(r["stages"][STAGE_SCENE]["wall_ms"].get<double>(), 13.0, 1e-3);
    EXPECT_NEAR(r["stages"][STAGE_SCENE]["cpu_ms"].get<double>(), 0.93, 1e-3);
    EXPECT_EQ(r["stages"][STAGE_SCENE]["own_work"], false);
    // (0.002 + 0.009) s over 100 frames. The scene's 0.93 ms stays out because its own_work is
    // false.
    EXPECT_NEAR(r["own_work_cpu_ms"].get<double>(), 0.11, 1e-3);  // camera and wave rebuild
}

TEST(BenchmarkJson, AStoppedPassWithAnEmptyPhaseHasNullsWhereFiguresAreMissing)
{
    std::vector<TimedFrame> frames = pass();
    // Seconds 1 to 10, of which three are warm-up, so seven frames count and the later phases have
    // none.
    frames.resize(10);  // the cavern only
    BenchmarkSetup b = setup();
    b.stopSignal = 15;
    // A negative startup time comes back as null.
    b.startupSeconds = -1;
    const json r = parsed(formatBenchmarkJson(b, PHASES, frames));
    EXPECT_EQ(r["pass"]["stopped_by"], "SIGTERM");
    EXPECT_TRUE(r["startup_seconds"].is_null());
    // Phase 3 is the sky. A phase without frames keeps its entry, with a count of 0 and null for
    // the times.
    const json& sky = r["phases"][3];
    EXPECT_EQ(sky["frames"], 0);
    EXPECT_TRUE(sky["median_ms"].is_null());
    EXPECT_TRUE(sky["p95_ms"].is_null());

    // With no frames at all the score is still the number 0, while the median is null.
    const json none = parsed(formatBenchmarkJson(BenchmarkSetup(), PHASES, {}));
    EXPECT_EQ(none["score"], 0);
    EXPECT_TRUE(none["all"]["median_ms"].is_null());
}

TEST(BenchmarkJson, AnyTextIsAValidStringThatReadsBackAsItWas)
{
    struct Case {
        std::string text;
        // Differs from the input only for broken UTF-8, where each bad byte becomes one U+FFFD:
        // the two bytes of the cut sequence give two, the three of the surrogate give three.
        std::string readBack;  // as the JSON library decodes it
    } cases[] = {
        {"plain", "plain"},
        {"a \"quoted\" C:\\path", "a \"quoted\" C:\\path"},
        {"tab\there\nnew line\r", "tab\there\nnew line\r"},
        {std::string("nul\0bell\a", 9), std::string("nul\0bell\a", 9)},
        {"delete\x7f", "delete\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xab", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xab"},  // é € 🌫
        {"latin-1 caf\xe9", "latin-1 caf\xef\xbf\xbd"},                                              // U+FFFD
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::string literal;
        appendJsonString(literal, c.text);
        // The literal goes in bare, so appendJsonString has to write the surrounding quotes
        // itself.
        const json value = parsed("{\"v\": " + literal + "}");
        // False for a discarded value too, so the lookup below runs only when the key is there.
        ASSERT_TRUE(value.contains("v")) << literal;
        EXPECT_EQ(value["v"].get<std::string>(), c.readBack) << literal;
    }
}

TEST(BenchmarkJson, NestingEmptyContainersAndNonFiniteNumbersStayValid)
{
    // This local hides the alias json, which is why the parsed value below spells out
    // nlohmann::json.
    JsonText json;
    json.beginObject();
    json.beginArray("empty");
    json.endArray();
    json.beginObject("nothing");
    json.endObject();
    // JSON has no infinity, so the member must turn into null for the text to stay valid.
    json.number("infinite", 1.0 / 0.0);
    json.beginArray("list");
    // Array elements have no key, hence the null name here and the nameless beginObject after it.
    json.integer(nullptr, 1);
    json.beginObject();
    json.boolean("b", true);
    json.endObject();
    json.endArray();
    json.endObject();
    const nlohmann::json r = parsed(json.text());
    EXPECT_TRUE(r["empty"].is_array() && r["empty"].empty());
    EXPECT_TRUE(r["nothing"].is_object() && r["nothing"].empty());
    EXPECT_TRUE(r["infinite"].is_null());
    EXPECT_EQ(r["list"][0], 1);
    EXPECT_EQ(r["list"][1]["b"], true);
    // The text ends in a newline, which a JSON parser skips as white space.
    EXPECT_EQ(json.text().back(), '\n');
}
