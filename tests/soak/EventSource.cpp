/*
 * Turns a seed into an endless stream of weighted random desktop events and words each one as a
 * short text. Next picks an action and a key from two weight tables, then fills in position
 * fractions and a pause, drawing every number from one 64-bit state. Only that state and the burst
 * counter carry over from one event to the next.
 */
#include "EventSource.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdio>

namespace soak {

namespace {

struct Weighted {
    unsigned long keysym;
    bool shift;
    int weight;
};

// The keys the windows answer, and those that move the focus or type into the fields, most often.
constexpr std::array kKeys = {
    Weighted{XK_F1, false, 8},     Weighted{XK_F9, false, 9},     Weighted{XK_F10, false, 8},
    Weighted{XK_Escape, false, 8}, Weighted{XK_Insert, false, 5}, Weighted{XK_Return, false, 8},
    Weighted{XK_Tab, false, 9},    Weighted{XK_Tab, true, 3},     Weighted{XK_Left, false, 2},
    Weighted{XK_Right, false, 2},  Weighted{XK_Up, false, 2},     Weighted{XK_Down, false, 2},
    Weighted{XK_space, false, 4},  Weighted{XK_0, false, 14},     Weighted{XK_comma, false, 3},
    Weighted{XK_period, false, 1}, Weighted{XK_minus, false, 1},  Weighted{XK_BackSpace, false, 2},
};

struct WeightedAction {
    Action action;
    int weight;
};

constexpr std::array kActions = {
    WeightedAction{Action::Key, 72},     WeightedAction{Action::Click, 16},
    WeightedAction{Action::Close, 3},    WeightedAction{Action::Activate, 4},
    WeightedAction{Action::Minimise, 2}, WeightedAction{Action::Move, 3},
};

// Takes the draw modulo the sum of the weights and walks the table, subtracting weights until the
// rest falls inside an entry. The weights of kActions add up to 100, so a draw of 90 leaves 18
// after Key and 2 after Click, which is below 3 and gives Close.
template <typename Table> const auto& Choose(const Table& table, std::uint64_t draw) {
    int total = 0;
    for (const auto& entry : table)
        total += entry.weight;
    int at = static_cast<int>(draw % static_cast<std::uint64_t>(total));
    for (const auto& entry : table) {
        if (at < entry.weight)
            return entry;
        at -= entry.weight;
    }
    // Not reached while the weights are positive, since `at` starts below their sum.
    return table.back();
}

constexpr int kBurstOneIn = 8;
constexpr int kLongestBurst = 10;
constexpr int kLongestPauseMs = 20;

} // namespace

EventSource::EventSource(std::uint64_t seed)
    : state_(seed) {}

// splitmix64: the same numbers with every compiler and library.
std::uint64_t EventSource::Draw() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double EventSource::Unit() {
    // 53 bits fit a double exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<double>(Draw() >> 11) * 0x1.0p-53;
}

Event EventSource::Next() {
    Event event;
    event.action = Choose(kActions, Draw()).action;
    const auto& key = Choose(kKeys, Draw());
    // Drawn for other keys too: skipping it would shift every later number of the stream.
    const std::uint64_t digit = Draw() % 10;
    event.keysym = key.keysym == XK_0 ? XK_0 + digit : key.keysym;
    event.shift = key.shift;
    event.pick = static_cast<std::uint32_t>(Draw());
    event.u = Unit();
    event.v = Unit();
    event.zone = Unit();
    const std::uint64_t timing = Draw();
    // Outside a burst, one event in eight opens one of 2 to 10 events, itself included: the
    // remainder gives 0 to 8, plus 2. The shift takes the length from other bits than the lowest
    // three, which are zero here.
    if (burstLeft_ == 0 && timing % kBurstOneIn == 0)
        burstLeft_ = 2 + static_cast<int>((timing >> 8) % (kLongestBurst - 1));
    if (burstLeft_ > 0) {
        --burstLeft_;
        event.delayMs = 0;
    } else {
        event.delayMs = static_cast<int>((timing >> 16) % (kLongestPauseMs + 1));
    }
    return event;
}

std::string Event::Describe() const {
    char text[96];
    switch (action) {
    case Action::Key:
        std::snprintf(text, sizeof text, "key %s%s", shift ? "Shift+" : "", XKeysymToString(keysym));
        break;
    case Action::Click:
        std::snprintf(text, sizeof text, "click %s at %.2f,%.2f",
                      zone < EventSource::kFrameShare ? "frame" : "client", u, v);
        break;
    case Action::Close:
        std::snprintf(text, sizeof text, "close request");
        break;
    case Action::Activate:
        std::snprintf(text, sizeof text, "activate request");
        break;
    case Action::Minimise:
        std::snprintf(text, sizeof text, "minimise request");
        break;
    case Action::Move:
        std::snprintf(text, sizeof text, "move request to %.2f,%.2f", u, v);
        break;
    }
    return text;
}

} // namespace soak
