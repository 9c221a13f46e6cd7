#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// One benchmark's CPU time per iteration, in nanoseconds, over its repetitions.
struct Timing {
    double median = 0;
    double min = 0;
    double max = 0;
    double callsPerIteration = 1;
    int repetitions = 1;
};

// A benchmark set against its baseline: the subject's median over the baseline's must not exceed `goal`
// (0: no goal, the ratio is shown to explain another one).
struct Comparison {
    std::string subject;
    std::string baseline;
    double goal;
};

// A benchmark whose median per iteration must stay under `goalNs`.
struct Limit {
    std::string subject;
    double goalNs;
};

// Prints the usual console table and keeps each benchmark's median and range, so that the ratios
// against the baselines can be stated at the end of the run. CPU time is used: on a machine shared with
// builds it is far less disturbed than wall time.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log stays readable.
    SummaryReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Benchmarks that did not run (filtered out or failed) are left out.
    void PrintSummary(const std::vector<Comparison>& comparisons, const std::vector<Limit>& limits) const;

private:
    std::map<std::string, Timing> timings_;
};

} // namespace bench
