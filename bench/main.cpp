// fogdemo-bench: with --compare, every row of the side-by-side table with medians, one line
// per row; with --digest, checksums of our outputs; otherwise the same work as an ordinary
// Google Benchmark program (its own flags, such as --benchmark_filter, apply).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <malloc.h>

#include <benchmark/benchmark.h>

#include "bench/bench_row.h"
#include "scene/gradient_noise.h"

namespace {
// libsquish runs its image loops on every core through OpenMP, where our side uses one; the
// comparison is of the same work on one core, so the peer is held to one thread as well.
// (The library brings its own OpenMP runtime; it is reached by name, whichever it is.)
void keepPeersOnOneThread()
{
    using SetThreads = void (*)(int);
    if (void* symbol = dlsym(RTLD_DEFAULT, "omp_set_num_threads"))
        reinterpret_cast<SetThreads>(symbol)(1);
}
// glibc moves its threshold for giving large blocks their own mapping as blocks come and go,
// so whether a decoder's buffers arrive as fresh pages (a page fault every 4 KiB) or as
// reused heap would depend on which rows ran before. Fixed settings keep large blocks on
// the heap and the heap untrimmed, the steady state of a program that loads many pictures.
void keepAllocationSteady()
{
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}
}  // namespace

int main(int argc, char** argv)
{
    // --compare=KEY,KEY… runs only the rows whose short names (those of the benchmark
    // registry, such as PNG or Wave_rebuild) contain one of the keys.
    bool compare = false, digest = false;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--compare=", 10) == 0)
            only = argv[i] + 10;
        compare = compare || only || std::strcmp(argv[i], "--compare") == 0;
        digest = digest || std::strcmp(argv[i], "--digest") == 0;
    }

    keepPeersOnOneThread();
    keepAllocationSteady();
    // The demo seeds the generator and fills the noise tables first thing; so do we.
    std::srand(1);
    GradientNoise::init();

    bench::Inputs inputs;
    inputs.scratchDir = bench::makeScratchDir();
    if (inputs.scratchDir.empty()) {
        std::fprintf(stderr, "fogdemo-bench: cannot make a scratch folder\n");
        return 1;
    }
    std::vector<std::unique_ptr<bench::Row>> rows = bench::makeImageRows(inputs);
    for (std::unique_ptr<bench::Row>& row : bench::makeSceneRows(inputs))
        rows.push_back(std::move(row));

    if (only) {
        std::vector<std::unique_ptr<bench::Row>> chosen;
        for (std::unique_ptr<bench::Row>& row : rows)
            if (bench::keyMatches(row->key(), only))
                chosen.push_back(std::move(row));
        rows.swap(chosen);
    }

    int status = 0;
    if (digest) {
        status = bench::printOutputDigests(inputs.scratchDir);
    } else if (compare) {
        status = bench::runComparison(rows);
    } else {
        bench::registerBenchmarks(rows);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    rows.clear();  // the level row removes its file
    bench::removeScratchDir(inputs.scratchDir);
    return status;
}
