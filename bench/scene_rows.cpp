// The scene rows: gradient noise against stb_perlin, the wave surface's rebuild against the
// noise calls it makes, and the level reader against reading and tokenising the same file
// with the plain C library.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/bench_row.h"
#include "bench/peer_stb.h"
#include "scene/demo_polygon.h"
#include "scene/gradient_noise.h"
#include "scene/material_table.h"
#include "scene/t3d_reader.h"
#include "scene/wave_surface.h"

namespace bench {

namespace {

// --- noise ---

// A million points on a 100 x 100 x 100 lattice whose steps are no multiples of the noise
// cells, around the origin, so that every cell position and both signs occur.
template <typename Noise>
float sumNoise(Noise noise)
{
    // Each coordinate is computed from its index instead of added up, so rounding errors don't
    // build up over the loops. x runs from -18.5 to about 18.24, y from -11.25 to about 11.49 and
    // z from -7.1 to about 8.67.
    float sum = 0;
    for (int i = 0; i < 100; ++i) {
        const float x = -18.5f + 0.3711f * static_cast<float>(i);
        for (int j = 0; j < 100; ++j) {
            const float y = -11.25f + 0.2297f * static_cast<float>(j);
            for (int k = 0; k < 100; ++k)
                sum += noise(x, y, -7.1f + 0.1593f * static_cast<float>(k));
        }
    }
    return sum;
}

// Both sides go through sumNoise over the same points, so the two times differ only by the noise
// function and the cost of calling it.
class NoiseRow : public Row {
public:
    const char* name() const override { return "3D gradient noise, 1M samples"; }
    const char* key() const override { return "Noise3"; }
    const char* peerName() const override { return "stb_perlin"; }
    bool prepare() override { return true; }

    double runOurs() override
    {
        float sum = 0;
        const double t = timeIt(
            [&] { sum = sumNoise([](float x, float y, float z) { return GradientNoise::noise(x, y, z); }); });
        // The sum is otherwise unread; without this the compiler could drop the noise calls and
        // time an empty loop.
        benchmark::DoNotOptimize(sum);
        return t;
    }

    double runPeer() override
    {
        float sum = 0;
        const double t = timeIt([&] { sum = sumNoise([](float x, float y, float z) { return peerNoise3(x, y, z); }); });
        benchmark::DoNotOptimize(sum);
        return t;
    }
};

// --- wave surface ---

class WaveRow : public Row {
public:
    const char* name() const override { return "Wave surface rebuild (heights, normals, reflections)"; }
    const char* key() const override { return "Wave_rebuild"; }
    const char* peerName() const override { return "its 16384 noise calls"; }
    bool prepare() override { return true; }

    // A new time and camera every run, as from frame to frame; the n-th run of either side
    // takes the same time.
    double runOurs() override
    {
        // The counter steps before use, so the first run takes frame 1. It wraps after 6720
        // frames, which at 60 a second is 112 seconds; frame 600 gives time 10 and a camera at x
        // -1970, z -250.
        oursFrame_ = (oursFrame_ + 1) % 6720;
        const float time = static_cast<float>(oursFrame_) / 60.0f;
        const Vector3 camera(-2000.0f + 3.0f * oursFrame_ / 60.0f, 4200.0f, -300.0f + 5.0f * oursFrame_ / 60.0f);
        const double t = timeIt([&] { WaveSurface::rebuild(time, camera); });
        benchmark::DoNotOptimize(WaveSurface::vertices()[1]);
        return t;
    }

    // The noise calls of the heights alone, with the same arguments.
    double runPeer() override
    {
        peerFrame_ = (peerFrame_ + 1) % 6720;
        // At frame 600 the time is 10 and s is 3: y is then 2.6724 for the whole grid, and the
        // rows are shifted by 72, so r = -64 gives z = 8 * 0.0524 = 0.4192.
        const float s = 0.3f * (static_cast<float>(peerFrame_) / 60.0f);
        float sum = 0;
        const double t = timeIt([&] {
            const float y = s * 0.8908f;
            // 128 rows of 128 columns make the 16384 calls that peerName states; a change to these
            // bounds has to be made there too.
            for (int r = -64; r < 64; ++r) {
                const float z = (s * 24.0f + static_cast<float>(r)) * 0.0524f;
                for (int c = -64; c < 64; ++c)
                    sum += GradientNoise::noise(static_cast<float>(c) * 0.0131f, y, z);
            }
        });
        benchmark::DoNotOptimize(sum);
        return t;
    }

private:
    // Each side counts its own runs, so the two stay in step by run number however their runs are
    // interleaved.
    int oursFrame_ = 0;
    int peerFrame_ = 0;
};

// --- level file ---

// What a program without our reader would do: read the file whole, then split it into
// words, numbers (strtod) and punctuation with <ctype.h>.
double tokeniseWithCLibrary(const char* path, long* tokens)
{
    // If the file cannot be opened, the result is 0 and *tokens is left as it was, which is why
    // runPeer sets it to 0 first.
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    const size_t got = text ? std::fread(text, 1, static_cast<size_t>(size), f) : 0;
    std::fclose(f);
    if (!text)
        return 0;
    // The terminator ends the main loop, stops strtod at the end of the text and makes the look at
    // p[1] valid on the last character. It goes at got, not size, so a short read leaves no unset
    // bytes to scan.
    text[got] = '\0';
    double sum = 0;
    long count = 0;
    for (const char* p = text; *p;) {
        // The <ctype.h> functions take only unsigned char values or EOF, so a byte above 127 must
        // not reach them as a negative char.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c)) {
            ++p;
            continue;
        }
        ++count;
        // A sign or point starts a number only if a digit or point follows: "-12.5,+3" gives three
        // tokens, -12.5, the comma and +3, while a lone "-" counts as punctuation.
        const bool signedNumber = (c == '+' || c == '-' || c == '.') &&
                                  (std::isdigit(static_cast<unsigned char>(p[1])) || p[1] == '.');
        if (std::isdigit(c) || signedNumber) {
            char* end;
            sum += std::strtod(p, &end);
            // For text such as "-.x" strtod converts nothing and leaves end at p; the step of one
            // character keeps the loop from standing still.
            p = end > p ? end : p + 1;
        } else if (std::isalpha(c) || c == '_') {
            while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')
                ++p;
        } else {
            ++p;
        }
    }
    std::free(text);
    *tokens = count;
    return sum;
}

class LevelRow : public Row {
public:
    explicit LevelRow(Inputs& inputs) : inputs_(inputs) {}
    ~LevelRow() override
    {
        // The path is set before the file is written, so a file left half written by a failed
        // prepare is removed as well.
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    const char* name() const override { return "T3D parse of a 20 MB level"; }
    const char* key() const override { return "T3D_parse"; }
    const char* peerName() const override { return "fread+ctype+strtod"; }

    bool prepare() override
    {
        const std::string text = fixtures::makeLevelText(20u << 20);
        path_ = inputs_.scratchDir + "/level.t3d";
        if (!fixtures::writeFile(path_, text.data(), text.size())) {
            std::fprintf(stderr, "%s: cannot write %s\n", name(), path_.c_str());
            return false;
        }
        // The widths come out as 64, 128, 256, 64 and 128, and only the second texture gets the
        // flag 0x20. The table is filled before the first load, which hands it to the reader.
        for (int i = 0; i < 5; ++i)
            materials_.add(fixtures::LEVEL_TEXTURES[i], 64 << (i % 3), 256, new Material{i}, i == 1 ? 0x20 : 0);
        GrowArray<ScenePolygon*> polygons;
        load(polygons);
        // This untimed load guards the row: a reader that gave up early would otherwise look very
        // fast. The count is tested before freePolygons empties the array.
        const bool ok = polygons.count > 10000;
        freePolygons(polygons);
        if (!ok)
            std::fprintf(stderr, "%s: the reader found too few polygons\n", name());
        return ok;
    }

    double runOurs() override
    {
        GrowArray<ScenePolygon*> polygons;
        // Reading the file and creating the polygons are timed; deleting them comes after the
        // clock has stopped.
        const double t = timeIt([&] { load(polygons); });
        benchmark::DoNotOptimize(polygons.data);
        freePolygons(polygons);
        return t;
    }

    double runPeer() override
    {
        long tokens = 0;
        double sum = 0;
        const double t = timeIt([&] { sum = tokeniseWithCLibrary(path_.c_str(), &tokens); });
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(tokens);
        return t;
    }

private:
    void load(GrowArray<ScenePolygon*>& polygons)
    {
        // A new reader for every load keeps parser state from passing between runs; only
        // materials_ is shared.
        T3DReader reader;
        reader.load(path_.c_str(), polygons, materials_, createDemoPolygon, DemoPolygonFilter,
                    Vector3(-2000.0f, 3500.0f, 0.0f));
    }
    static void freePolygons(GrowArray<ScenePolygon*>& polygons)
    {
        // The array holds plain pointers, so the polygons must be deleted one by one before clear
        // drops them.
        for (ScenePolygon* p : polygons)
            delete p;
        polygons.clear();
    }

    // Held by reference, so the Inputs given to makeSceneRows must outlive the row.
    Inputs& inputs_;
    std::string path_;
    MaterialTable materials_;
};

}  // namespace

std::vector<std::unique_ptr<Row>> makeSceneRows(Inputs& inputs)
{
    std::vector<std::unique_ptr<Row>> rows;
    rows.emplace_back(new NoiseRow);
    rows.emplace_back(new WaveRow);
    rows.emplace_back(new LevelRow(inputs));
    return rows;
}

}  // namespace bench
