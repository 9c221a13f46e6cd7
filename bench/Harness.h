#pragma once

#include "bench/SummaryReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

// The shared entry of the benchmark executables. Besides Google Benchmark's own flags it takes
// --iterations=N, which fixes every benchmark's iteration count at N with one repetition: two runs
// under callgrind with different N then give the instructions of one iteration by their difference.
class Harness {
public:
    Harness(int& argc, char** argv);

    // Registers with min and max among the statistics, so the spread of the repetitions is reported.
    void Add(const char* name, std::function<void(benchmark::State&)> body) const;

    // Runs what the filter selects, then prints the ratios and limits; the exit status of main.
    int Run(const std::vector<Comparison>& comparisons, const std::vector<Limit>& limits) const;

private:
    std::int64_t fixedIterations_ = 0;
};

} // namespace bench
