// The core's number reading, writing and arithmetic against what the C library does for the same job.
#include "bench/Harness.h"
#include "calc/Alignment.h"
#include "tests/support/WorkedExample.h"
#include "tests/support/X87Formula.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// What the eleven fields hold in practice: dimensions in whole or half millimetres, dial readings in
// hundredths with either sign, the odd blank left around a number, a lone zero, an exponent now and then.
const std::array<std::string, 16> kFieldTexts{
    "1200",  "350",  "180",   "412.5", "0.10",  "-0.10", "0.04",  "0",
    "-0.35", "0.02", "0.005", "-1.25", " 0.12", "0.5 ",  "-0.08", "2.4e-1",
};

// Corrections as they come out of typical readings: a few hundredths to a few millimetres, some on a
// rounding midpoint, one in the thousands.
constexpr std::array<double, 16> kCorrections{
    0.14, 0.22,  -0.06,  0.02,   0.0,       -0.005, 1.005, 12.345,
    -3.2, 0.125, 99.995, -0.004, 1234.5678, 0.7,    -12.5, 2.345,
};

// Readings of four different machine sets, both variants.
constexpr std::array<calc::AlignmentInput, 4> kInputs{{
    reference::kWorkedExample,
    {1200, 1650, 180, 0.12, -0.05, -0.31, 0.07, 0.02, -0.01, 0.04, 0.03, 0},
    {412.5, 830, 95, -0.35, 0.22, 0.18, -0.40, 0.005, 0.06, -0.02, 0.01, 1},
    {250, 640, 120, 0.0, 0.5, -0.5, 0.0, -0.03, 0.03, 0.01, -0.01, 0},
}};

void CountCalls(benchmark::State& state, std::size_t perIteration) {
    state.counters["calls"] = static_cast<double>(perIteration);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(perIteration));
}

void ParseNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : kFieldTexts) {
            auto value = calc::ParseNumber(text);
            benchmark::DoNotOptimize(value);
        }
    }
    CountCalls(state, kFieldTexts.size());
}

// The reader needs the end as well, to reject what follows the number.
void Strtod(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : kFieldTexts) {
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(end);
        }
    }
    CountCalls(state, kFieldTexts.size());
}

void FormatCorrection(benchmark::State& state) {
    for (auto _ : state) {
        for (const double value : kCorrections) {
            std::string text = calc::FormatCorrection(value);
            benchmark::DoNotOptimize(text);
        }
    }
    CountCalls(state, kCorrections.size());
}

void Snprintf(benchmark::State& state) {
    for (auto _ : state) {
        for (const double value : kCorrections) {
            char text[32];
            const int size = std::snprintf(text, sizeof text, "%.2f", value);
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(size);
        }
    }
    CountCalls(state, kCorrections.size());
}

void ComputeAlignment(benchmark::State& state) {
    for (auto _ : state) {
        for (const calc::AlignmentInput& input : kInputs) {
            calc::AlignmentResult result = calc::ComputeAlignment(input);
            benchmark::DoNotOptimize(result);
        }
    }
    CountCalls(state, kInputs.size());
}

// The same four corrections in plain double arithmetic: no extended precision, no switch of the
// floating-point environment, no fault checks. What the formula costs by itself.
calc::AlignmentResult BareFormula(const calc::AlignmentInput& in) {
    const double s = in.variant == 1 ? 1.0 : -1.0;
    const double kL1 = in.L1 / in.R;
    const double kL2 = in.L2 / in.R;
    const double rz = (in.R1 - in.R3) * s;
    const double az = in.A1 - in.A3;
    const double ry = (in.R2 - in.R4) * s;
    const double ay = in.A2 - in.A4;
    return {(rz + az * kL1) / 2, (rz + az * kL2) / 2, (ry + ay * kL1) / 2, (ry + ay * kL2) / 2};
}

void Formula(benchmark::State& state) {
    for (auto _ : state) {
        for (const calc::AlignmentInput& input : kInputs) {
            const calc::AlignmentInput* in = &input;
            benchmark::DoNotOptimize(in); // keeps the compiler from folding the constant inputs
            calc::AlignmentResult result = BareFormula(*in);
            benchmark::DoNotOptimize(result);
        }
    }
    CountCalls(state, kInputs.size());
}

// The same steps in the x87 unit's extended precision, with no fault checks: the hardware doing what
// the core does on integers.
calc::AlignmentResult ExtendedCorrections(const calc::AlignmentInput& in) {
    const std::array<long double, 4> exact = support::X87Corrections(in);
    return {static_cast<double>(exact[0]), static_cast<double>(exact[1]), static_cast<double>(exact[2]),
            static_cast<double>(exact[3])};
}

void FormulaX87(benchmark::State& state) {
    for (auto _ : state) {
        for (const calc::AlignmentInput& input : kInputs) {
            const calc::AlignmentInput* in = &input;
            benchmark::DoNotOptimize(in);
            calc::AlignmentResult result = ExtendedCorrections(*in);
            benchmark::DoNotOptimize(result);
        }
    }
    CountCalls(state, kInputs.size());
}

} // namespace

int main(int argc, char** argv) {
    const bench::Harness harness(argc, argv);
    harness.Add("ParseNumber", ParseNumber);
    harness.Add("strtod", Strtod);
    harness.Add("FormatCorrection", FormatCorrection);
    harness.Add("snprintf", Snprintf);
    harness.Add("ComputeAlignment", ComputeAlignment);
    harness.Add("formula", Formula);
    // The same extended steps done by the x87 unit: what the core's arithmetic on integers costs.
    harness.Add("formula_x87", FormulaX87);
    return harness.Run(
        {
            {"ParseNumber", "strtod", 1.5},
            {"FormatCorrection", "snprintf", 1.5},
            {"ComputeAlignment", "formula", 1.5},
            {"ComputeAlignment", "formula_x87", 0},
        },
        {});
}
