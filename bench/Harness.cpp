/*
 * Wraps Google Benchmark in three steps that must follow in order: the constructor reads the
 * flags, Add registers benchmarks, Run executes them. The iteration count read in the first step
 * changes both later ones.
 */
#include "bench/Harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

constexpr const char kIterationsFlag[] = "--iterations=";

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

} // namespace

Harness::Harness(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int kept = 1;
    // Initialize has already taken out the library's flags. This loop takes out ours by closing
    // the gaps in argv: "prog --iterations=500 --x" becomes "prog --x" with argc 2, and the
    // leftover --x is then reported and ends the program with status 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kIterationsFlag, sizeof kIterationsFlag - 1) == 0)
            fixedIterations_ = std::strtoll(argv[i] + sizeof kIterationsFlag - 1, nullptr, 10);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        std::exit(2);
}

void Harness::Add(const char* name, std::function<void(benchmark::State&)> body) const {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, std::move(body));
    b->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
    // Zero, which is also what a text without digits parses to, leaves the library to choose the
    // count.
    if (fixedIterations_ > 0)
        b->Iterations(fixedIterations_)->Repetitions(1);
}

int Harness::Run(const std::vector<Comparison>& comparisons, const std::vector<Limit>& limits) const {
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (fixedIterations_ == 0)
        reporter.PrintSummary(comparisons, limits);
    return 0;
}

} // namespace bench
