#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

namespace soak {

// A span of a title bar, from one end of the window's frame: `offset` pixels in, `width` wide.
struct TitleSpan {
    int offset = 0, width = 0;
};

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
    // From the window manager's profile: the title bar's window-menu icon, from the frame's left end (a
    // click there opens a menu that takes every key until it is closed), and its close button, from the
    // frame's right end.
    TitleSpan menuIcon;
    TitleSpan closeButton;
    bool trace = false;                  // every event as it is sent
    std::set<std::string> expectFailing; // invariants with a known fault, reported but not failing
};

} // namespace soak
