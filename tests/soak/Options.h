#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

namespace soak {

struct Options {
    std::string program;   // the program, started from its own folder
    std::string artifacts; // screenshots and the program's output
    std::string replay;    // the command that runs the soak, for the replay line of a fault
    std::uint64_t seed = 1;
    long events = 20000;
    long sessionEvents = 2000; // each session starts the program afresh with the next seed
    int checkEvery = 20;
    std::chrono::milliseconds deadline{3000}; // for every answer the program owes
    std::chrono::milliseconds quiet{200};     // no change on the desktop for this long: settled
    std::chrono::milliseconds startDeadline{60000};
    bool trace = false;                  // every event as it is sent
    std::set<std::string> expectFailing; // invariants with a known fault, reported but not failing
};

} // namespace soak
