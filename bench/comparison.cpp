// The side-by-side run: each row's two sides alternate (which goes first changes every
// round, so drift and cache state fall on both alike) and the medians are printed.
#include <algorithm>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_row.h"

namespace bench {

namespace {

// Each row gets about this long; quick rows get more rounds, never fewer than MIN_ROUNDS.
constexpr double ROW_SECONDS = 4.0;
// The floor also guarantees that median gets values to work on.
constexpr int MIN_ROUNDS = 15;
constexpr int MAX_ROUNDS = 2001;
// These rounds are left out of the medians; they warm the caches and supply the time estimate.
constexpr int WARM_UP_ROUNDS = 2;

// Takes its own copy, because sorting would disturb the caller's order. The vector must not be
// empty. An even count averages the middle two: 3, 1, 2, 10 gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Both times in the unit of the larger one.
void printRow(const Row& row, double ours, double peer)
{
    // One shared unit keeps the two numbers comparable at a glance: 0.0005 s against 0.002 s
    // prints as 0.500 ms and 2.000 ms, ratio 0.25. A ratio below 1 means ours was quicker.
    const double larger = std::max(ours, peer);
    const char* unit = "s";
    double scale = 1;
    if (larger < 1e-3) {
        unit = "us";
        scale = 1e6;
    } else if (larger < 1) {
        unit = "ms";
        scale = 1e3;
    }
    std::printf("%s: ours %.3f %s, %s %.3f %s, ratio %.2f\n", row.name(), ours * scale, unit, row.peerName(),
                peer * scale, unit, peer > 0 ? ours / peer : 0.0);
    // Shows the row at once even when standard output goes to a pipe or a file, where it would
    // otherwise sit in the buffer.
    std::fflush(stdout);
}

}  // namespace

int runComparison(std::vector<std::unique_ptr<Row>>& rows)
{
    int failed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = *rows[i];
        std::fprintf(stderr, "[%zu/%zu] %s: preparing\n", i + 1, rows.size(), row.name());
        // A row that cannot be prepared does not stop the others, but it makes the exit code 1.
        if (!row.prepare()) {
            std::printf("%s: not measured, its inputs could not be prepared\n", row.name());
            ++failed;
            continue;
        }
        // Overwritten in each warm-up round, so the estimate comes from the last one and leaves
        // out the cold first run.
        double once = 0;
        for (int k = 0; k < WARM_UP_ROUNDS; ++k)
            once = row.runOurs() + row.runPeer();
        // A pair of runs that takes 0.02 s gets 200 rounds; one that takes 1 s would get 4 and is
        // raised to 15.
        const int rounds = std::clamp(static_cast<int>(ROW_SECONDS / std::max(once, 1e-9)), MIN_ROUNDS, MAX_ROUNDS);
        std::fprintf(stderr, "[%zu/%zu] %s: %d rounds\n", i + 1, rows.size(), row.name(), rounds);
        std::vector<double> ours, peer;
        for (int k = 0; k < rounds; ++k) {
            if (k % 2) {
                ours.push_back(row.runOurs());
                peer.push_back(row.runPeer());
            } else {
                peer.push_back(row.runPeer());
                ours.push_back(row.runOurs());
            }
        }
        printRow(row, median(ours), median(peer));
    }
    return failed ? 1 : 0;
}

bool keyMatches(const char* key, const char* list)
{
    const std::string k = key;
    std::string l = list;
    // Walks the list part by part, case-sensitively: "PNG,RLE" matches the key TGA_RLE at its
    // second part. The loop ends because start moves past the comma, or past the end after the
    // last part.
    for (size_t start = 0; start <= l.size();) {
        size_t end = l.find(',', start);
        if (end == std::string::npos)
            end = l.size();
        // An empty part, as in "PNG,," or an empty list, is skipped; find would otherwise report
        // it in every key.
        if (end > start && k.find(l.substr(start, end - start)) != std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}

void registerBenchmarks(std::vector<std::unique_ptr<Row>>& rows)
{
    for (std::unique_ptr<Row>& owned : rows) {
        // The registered functions keep this plain pointer, so rows must stay alive until the
        // benchmarks have run.
        Row* row = owned.get();
        // Inputs are built on the first run of either side, so that a filter that picks a
        // few benchmarks builds only theirs.
        auto prepared = std::make_shared<int>(0);
        // Both benchmarks of a row copy this lambda but share the one counter behind prepared: 0
        // is untried, 1 ready, -1 failed. Whichever side runs first prepares for both, and a
        // failure is not tried again.
        auto ready = [row, prepared](benchmark::State& state) {
            if (*prepared == 0)
                *prepared = row->prepare() ? 1 : -1;
            if (*prepared < 0)
                state.SkipWithError("inputs could not be prepared");
            return *prepared > 0;
        };
        // Spaces and plus signs become underscores, so the peer's name forms a single word in the
        // benchmark name.
        std::string peerKey = row->peerName();
        std::replace_if(
            peerKey.begin(), peerKey.end(), [](char c) { return c == ' ' || c == '+'; }, '_');
        benchmark::RegisterBenchmark((std::string(row->key()) + "/ours").c_str(),
                                     [row, ready](benchmark::State& state) {
                                         if (!ready(state))
                                             return;
                                         // The row times itself and hands over the seconds.
                                         // Together with UseManualTime this keeps its set-up and
                                         // freeing out of the result.
                                         for (auto _ : state)
                                             state.SetIterationTime(row->runOurs());
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(row->key()) + "/" + peerKey).c_str(),
                                     [row, ready](benchmark::State& state) {
                                         if (!ready(state))
                                             return;
                                         for (auto _ : state)
                                             state.SetIterationTime(row->runPeer());
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace bench
