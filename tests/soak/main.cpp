// The soak driver: random input to the program on the X display in DISPLAY, under a window manager that
// is already running. Run it through soak.sh, which starts both and hands on the manager's title-bar
// geometry from its profile.
#include "Desktop.h"
#include "Options.h"
#include "Soak.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: soak_driver --program PATH [--artifacts DIR] [--replay COMMAND] [--seed S] [--events N]\n"
        "       [--session-events N] [--check-every N] [--deadline-ms MS] [--quiet-ms MS]\n"
        "       [--expect-failing INVARIANT,...] [--menu-icon OFFSET,WIDTH] [--close-button OFFSET,WIDTH]\n"
        "       [--trace]\n"
        "invariants: alive shown minimised active probe exit\n");
    std::exit(2);
}

soak::TitleSpan Span(const std::string& value) {
    const auto comma = value.find(',');
    if (comma == std::string::npos)
        Usage();
    return {std::stoi(value.substr(0, comma)), std::stoi(value.substr(comma + 1))};
}

soak::Options Parse(int argc, char** argv) {
    soak::Options options;
    options.artifacts = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--trace") {
            options.trace = true;
            continue;
        }
        if (i + 1 >= argc)
            Usage();
        const std::string value = argv[++i];
        if (name == "--program")
            options.program = value;
        else if (name == "--artifacts")
            options.artifacts = value;
        else if (name == "--replay")
            options.replay = value;
        else if (name == "--seed")
            options.seed = std::stoull(value);
        else if (name == "--events")
            options.events = std::stol(value);
        else if (name == "--session-events")
            options.sessionEvents = std::stol(value);
        else if (name == "--check-every")
            options.checkEvery = std::stoi(value);
        else if (name == "--deadline-ms")
            options.deadline = std::chrono::milliseconds(std::stol(value));
        else if (name == "--quiet-ms")
            options.quiet = std::chrono::milliseconds(std::stol(value));
        else if (name == "--menu-icon")
            options.menuIcon = Span(value);
        else if (name == "--close-button")
            options.closeButton = Span(value);
        else if (name == "--expect-failing") {
            std::istringstream list(value);
            for (std::string invariant; std::getline(list, invariant, ',');)
                if (!invariant.empty())
                    options.expectFailing.insert(invariant);
        } else
            Usage();
    }
    if (options.program.empty() || options.events <= 0 || options.sessionEvents <= 0 ||
        options.checkEvery <= 0)
        Usage();
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const soak::Options options = Parse(argc, argv);
    try {
        soak::Desktop desktop;
        soak::Soak soak(desktop, options);
        return soak.Run() == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soak: %s\n", error.what());
        return 2;
    }
}
