/*
 * Collects one Timing per benchmark while the library reports its runs, and compares them
 * afterwards. ReportRuns fills the map, either from a single run or from the statistics over
 * several repetitions; PrintSummary only reads it, so it has to come after the benchmarks have
 * run.
 */
#include "bench/SummaryReporter.h"

#include <unistd.h>

#include <cstdio>

namespace bench {

namespace {

// The adjusted time is per iteration in the run's own unit, and the multiplier is the number of
// such units in a second: 2.5 us gives 2.5 / 1e6 * 1e9 = 2500 ns.
double CpuNanoseconds(const benchmark::BenchmarkReporter::Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

std::string Spread(const Timing& t) {
    char text[96];
    if (t.repetitions > 1)
        std::snprintf(text, sizeof text, "%.1f ns [%.1f..%.1f, n=%d]", t.median, t.min, t.max, t.repetitions);
    else
        std::snprintf(text, sizeof text, "%.1f ns [one run]", t.median);
    return text;
}

} // namespace

SummaryReporter::SummaryReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Skipped before the map is touched, since the lookup below would create an entry and
        // PrintSummary would take the benchmark as measured.
        if (run.error_occurred)
            continue;
        Timing& t = timings_[run.run_name.function_name];
        // The library applies its statistics to counters too, so a constant count arrives as 0
        // with the standard deviation; min and max, registered later by Harness::Add, put the
        // count back.
        if (const auto calls = run.counters.find("calls"); calls != run.counters.end())
            t.callsPerIteration = calls->second.value;
        const double ns = CpuNanoseconds(run);
        // A single repetition yields no aggregates, so its one run fills all three values. With
        // more repetitions the separate runs are passed over and the aggregates named below supply
        // them.
        if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
            t.median = t.min = t.max = ns;
            t.repetitions = 1;
        } else if (run.run_type == Run::RT_Aggregate) {
            t.repetitions = static_cast<int>(run.repetitions);
            if (run.aggregate_name == "median")
                t.median = ns;
            else if (run.aggregate_name == "min")
                t.min = ns;
            else if (run.aggregate_name == "max")
                t.max = ns;
        }
    }
}

void SummaryReporter::PrintSummary(const std::vector<Comparison>& comparisons,
                                   const std::vector<Limit>& limits) const {
    std::printf("\nSummary (CPU time per iteration: median [min..max over the repetitions])\n");
    for (const Comparison& c : comparisons) {
        const auto subject = timings_.find(c.subject);
        const auto baseline = timings_.find(c.baseline);
        if (subject == timings_.end() || baseline == timings_.end())
            continue;
        const Timing& s = subject->second;
        const Timing& b = baseline->second;
        // The ratio compares whole iterations, so both sides must make the same number of calls in
        // each. The extremes pair opposite ends: 90, 100, 120 ns against 45, 50, 60 ns give 2.00x,
        // with 90 / 60 = 1.50x and 120 / 45 = 2.67x.
        const double ratio = s.median / b.median;
        std::printf("  %-22s %s, %.1f ns per call\n", c.subject.c_str(), Spread(s).c_str(),
                    s.median / s.callsPerIteration);
        std::printf("  %-22s %s, %.1f ns per call\n", c.baseline.c_str(), Spread(b).c_str(),
                    b.median / b.callsPerIteration);
        std::printf("  ratio %s / %s = %.2fx (extremes %.2fx..%.2fx)", c.subject.c_str(), c.baseline.c_str(),
                    ratio, s.min / b.max, s.max / b.min);
        if (c.goal > 0)
            std::printf(", goal <= %.2fx: %s\n\n", c.goal, Verdict(ratio <= c.goal));
        else
            std::printf(" (to explain the above)\n\n");
    }
    for (const Limit& l : limits) {
        const auto subject = timings_.find(l.subject);
        if (subject == timings_.end())
            continue;
        // A median equal to the limit counts as missed, whereas a ratio equal to its goal is met.
        const Timing& s = subject->second;
        std::printf("  %-22s %s = %.1f us, goal < %.0f us: %s\n", l.subject.c_str(), Spread(s).c_str(),
                    s.median / 1e3, l.goalNs / 1e3, Verdict(s.median < l.goalNs));
    }
}

} // namespace bench
