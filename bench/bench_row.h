// One row of the side-by-side table: the same work done by our code and by a peer, each
// run timed on its own (set-up and freeing outside the clock). The comparison runner and
// the Google Benchmark registry both drive these rows.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_inputs.h"

namespace bench {

class Row {
public:
    virtual ~Row() = default;
    // The row's name in the comparison output, and a short one for benchmark names.
    virtual const char* name() const = 0;
    virtual const char* key() const = 0;
    virtual const char* peerName() const = 0;
    // Builds the inputs and checks that ours and the peer agree where they must; false (with
    // a message on standard error) when the row cannot run. Called once before any run.
    virtual bool prepare() = 0;
    // Seconds of one run.
    virtual double runOurs() = 0;
    virtual double runPeer() = 0;
};

// What the rows share: the scratch folder and the pictures, made on first use.
struct Inputs {
    std::string scratchDir;
    const Picture& rgb();   // 1024 x 1024, 3 channels
    const Picture& rgba();  // 1024 x 1024, 4 channels

private:
    std::unique_ptr<Picture> rgb_, rgba_;
};

std::vector<std::unique_ptr<Row>> makeImageRows(Inputs& inputs);
std::vector<std::unique_ptr<Row>> makeSceneRows(Inputs& inputs);

// Runs every row, ours and the peer alternately, and prints one line per row; progress goes
// to standard error. Returns the process exit code.
int runComparison(std::vector<std::unique_ptr<Row>>& rows);
// Whether the key contains one of the comma-separated parts of list.
bool keyMatches(const char* key, const char* list);
// Registers "<key>/ours" and "<key>/<peer>" benchmarks for every row (manual time).
void registerBenchmarks(std::vector<std::unique_ptr<Row>>& rows);

// fogdemo-bench --digest: checksums of our outputs over large and awkward inputs, one line per
// group, for comparing the results of two builds byte for byte.
int printOutputDigests(const std::string& scratchDir);

// Seconds spent in f().
template <typename F>
double timeIt(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
