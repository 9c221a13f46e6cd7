#pragma once

#include <cstdint>
#include <string>

namespace soak {

enum class Action { Key, Click, Close, Activate, Minimise, Move };

// One random input event. Which window it aims at and where are fractions that the soak maps onto the
// windows shown at that moment, so the same seed gives the same stream whatever the program does.
struct Event {
    Action action = Action::Key;
    unsigned long keysym = 0;
    bool shift = false;
    std::uint32_t pick = 0; // which window
    double u = 0, v = 0;    // where in it, or where to move it
    double zone = 0;        // below kFrameShare: the decoration, otherwise the client area
    int delayMs = 0;        // pause after the event; 0 inside a burst

    std::string Describe() const;
};

// The seeded stream of events: every event takes the same number of draws, so event N of a seed is the
// same in every run.
class EventSource {
public:
    static constexpr double kFrameShare = 0.25;

    explicit EventSource(std::uint64_t seed);
    Event Next();

private:
    std::uint64_t Draw();
    double Unit();

    std::uint64_t state_;
    int burstLeft_ = 0;
};

} // namespace soak
