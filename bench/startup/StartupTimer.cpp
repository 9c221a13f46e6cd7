// Starts each given program several times, interleaved so that the machine's load falls on all of them
// alike, and reports per program the wall time from fork to exit, the CPU time and the peak resident
// memory (from wait4), as medians with their range, and the ratios against the first program.
//
//   StartupTimer [--runs N] [--goal RATIO] [--dir DIR] BASELINE SUBJECT [REFERENCE...]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutSeconds = 60;

struct Sample {
    double wallMs;
    double cpuMs;
    double maxRssKb;
};

struct Spread {
    double median;
    double min;
    double max;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

double Milliseconds(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One start of `program`; false when it failed or did not end in time.
bool RunOnce(const std::string& program, Sample& sample) {
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);

    const double start = Now();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        sigprocmask(SIG_UNBLOCK, &childSignal, nullptr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::perror(program.c_str());
        _exit(127);
    }
    const timespec timeout{kTimeoutSeconds, 0};
    if (sigtimedwait(&childSignal, nullptr, &timeout) < 0 && errno == EAGAIN) {
        kill(pid, SIGKILL);
        std::fprintf(stderr, "%s did not end within %d s\n", program.c_str(), kTimeoutSeconds);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    sample.wallMs = Now() - start;
    sample.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    sample.maxRssKb = static_cast<double>(usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
        return false;
    }
    return true;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void PrintRow(const char* what, const Spread& s, const char* unit) {
    std::printf("    %-9s %8.1f %s  [%.1f..%.1f]\n", what, s.median, unit, s.min, s.max);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 15;
    double goal = 1.2;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--goal") && i + 1 < argc)
            goal = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) {
            if (chdir(argv[++i]) != 0) {
                std::perror(argv[i]);
                return 2;
            }
        } else
            programs.emplace_back(argv[i]);
    }
    if (programs.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s [--runs N] [--goal RATIO] [--dir DIR] BASELINE SUBJECT [REFERENCE...]\n",
                     argv[0]);
        return 2;
    }
    for (std::string& program : programs)
        if (program.find('/') == std::string::npos)
            program = "./" + program;

    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, nullptr);

    // One start each to warm the page cache, not counted.
    Sample sample{};
    for (const std::string& program : programs)
        if (!RunOnce(program, sample))
            return 1;

    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
        // Rotating the order keeps any one program from always following another.
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (k + static_cast<std::size_t>(run)) % programs.size();
            if (!RunOnce(programs[p], sample))
                return 1;
            samples[p].push_back(sample);
        }
    }

    std::vector<Spread> wall, cpu, rss;
    for (const auto& s : samples) {
        std::vector<double> w, c, m;
        for (const Sample& x : s) {
            w.push_back(x.wallMs);
            c.push_back(x.cpuMs);
            m.push_back(x.maxRssKb / 1024);
        }
        wall.push_back(SpreadOf(w));
        cpu.push_back(SpreadOf(c));
        rss.push_back(SpreadOf(m));
    }

    std::printf("Start-up until the first paint, %d runs each: median [min..max]\n", runs);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("  %s%s\n", BaseName(programs[p]).c_str(), p == 0 ? " (baseline)" : "");
        PrintRow("wall", wall[p], "ms");
        PrintRow("CPU", cpu[p], "ms");
        PrintRow("max RSS", rss[p], "MB");
    }
    const auto name = [&](std::size_t p) {
        return BaseName(programs[p]);
    };
    // The ratio of the medians, and the range of the ratios of the starts made in the same round.
    const auto ratio = [&](std::size_t p, std::size_t q, const char* what, double Sample::*field,
                           const std::vector<Spread>& spread, bool withGoal) {
        std::vector<double> rounds;
        for (std::size_t r = 0; r < samples[p].size(); ++r)
            rounds.push_back(samples[p][r].*field / (samples[q][r].*field));
        const Spread range = SpreadOf(rounds);
        const double value = spread[p].median / spread[q].median;
        std::printf("    %-8s %5.2fx  [%.2f..%.2f]", what, value, range.min, range.max);
        if (withGoal)
            std::printf("  goal <= %.2fx: %s", goal, value <= goal ? "met" : "MISSED");
        std::printf("\n");
    };
    const auto ratios = [&](std::size_t p, std::size_t q, bool withGoal) {
        std::printf("  %s / %s\n", name(p).c_str(), name(q).c_str());
        ratio(p, q, "CPU", &Sample::cpuMs, cpu, withGoal);
        ratio(p, q, "wall", &Sample::wallMs, wall, withGoal);
        ratio(p, q, "max RSS", &Sample::maxRssKb, rss, withGoal);
    };
    std::printf("Ratios: of the medians, [range of the ratios within one round]\n");
    // The second program is the one with a goal; any further ones are references to explain it by.
    ratios(1, 0, true);
    for (std::size_t p = 2; p < programs.size(); ++p) {
        ratios(p, 0, false);
        ratios(1, p, false);
    }
    return 0;
}
