#include "Soak.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <thread>

namespace soak {

namespace {

using namespace std::chrono_literals;

struct Fault {
    std::string invariant;
    std::string what;
};

// A probe whose answer cannot be told apart from another window that came up by itself.
struct Interrupted {};

[[noreturn]] void Fail(const std::string& invariant, const std::string& what) {
    throw Fault{invariant, what};
}

WindowKind KindOf(const ClientWindow& window) {
    if (window.title == "ООО Ливарта")
        return WindowKind::Start;
    if (window.title == "Центровка механизмов")
        return WindowKind::Calculator;
    if (window.title == "Предупреждение !!!")
        return WindowKind::Message;
    if (window.title == "Центровка - подсказка")
        return WindowKind::Hint;
    if (window.title == "О программе")
        return WindowKind::About;
    return WindowKind::ErrorBox; // the toolkit's message box, titled after the executable
}

const char* NameOf(WindowKind kind) {
    switch (kind) {
    case WindowKind::Start:
        return "start screen";
    case WindowKind::Calculator:
        return "calculator";
    case WindowKind::Message:
        return "message window";
    case WindowKind::Hint:
        return "hint window";
    case WindowKind::About:
        return "about window";
    case WindowKind::ErrorBox:
        return "error box";
    }
    return "?";
}

const ClientWindow* Find(const std::vector<ClientWindow>& windows, WindowKind kind) {
    const auto at =
        std::find_if(windows.begin(), windows.end(), [kind](const auto& w) { return KindOf(w) == kind; });
    return at == windows.end() ? nullptr : &*at;
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

// The calculator's exit button, in its client area: a click there ends the program, which the soak leaves
// to its end.
constexpr Rect kCalculatorExit{384, 392, 175, 45};

bool Inside(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

constexpr std::size_t kRecentEvents = 24;

Rect MenuIcon(const ClientWindow& w, const TitleSpan& icon) {
    return {w.frame.x + icon.offset, w.frame.y, icon.width, w.titleHeight};
}

Rect CloseButton(const ClientWindow& w, const TitleSpan& button) {
    return {w.frame.x + w.frame.width - button.offset - button.width, w.frame.y, button.width, w.titleHeight};
}

bool OnWindowMenuIcon(const std::vector<ClientWindow>& windows, const TitleSpan& icon, int x, int y) {
    return std::any_of(windows.begin(), windows.end(),
                       [&icon, x, y](const ClientWindow& w) { return Inside(MenuIcon(w, icon), x, y); });
}

} // namespace

Soak::Soak(Desktop& desktop, const Options& options)
    : desktop_(desktop)
    , options_(options) {}

Desktop::Clock::time_point Soak::Deadline() const {
    return Desktop::Clock::now() + options_.deadline;
}

int Soak::Run() {
    const auto started = Desktop::Clock::now();
    int faults = 0, sessions = 0;
    for (long done = 0; done < options_.events; done += options_.sessionEvents, ++sessions) {
        const long events = std::min(options_.sessionEvents, options_.events - done);
        const Outcome outcome = Session(options_.seed + static_cast<std::uint64_t>(sessions), events);
        faults += outcome == Outcome::Fault;
    }
    const double seconds = std::chrono::duration<double>(Desktop::Clock::now() - started).count();
    std::printf(
        "soak: %d sessions from seed %llu, %ld events in %.0f s (%.1f events/s), %ld checks, %ld probes, "
        "%ld restarts after the program was ended by the input, %ld times brought back from minimised\n",
        sessions, static_cast<unsigned long long>(options_.seed), totalEvents_, seconds,
        seconds > 0 ? totalEvents_ / seconds : 0.0, checks_, probes_, restarts_, comebacks_);
    std::printf("soak: window on top at the checks:");
    for (const auto& [name, count] : topsSeen_)
        std::printf(" %s %ld;", name.c_str(), count);
    std::printf("\nsoak: %d faults, %ld known faults (expected to fail: invariant", faults, knownFaults_);
    for (const auto& name : options_.expectFailing)
        std::printf(" %s", name.c_str());
    std::printf(")\n");
    return faults;
}

// A known fault does not end the session: the program is started afresh and the events go on, so a run
// soaks as many events while the fault waits for its fix.
Soak::Outcome Soak::Session(std::uint64_t seed, long events) {
    seed_ = seed;
    sent_ = 0;
    clickedSinceCheck_ = false;
    recent_.clear();
    log_ = options_.artifacts + "/soak-seed" + std::to_string(seed) + "-program.log";
    std::remove(log_.c_str());
    EventSource source(seed);
    Outcome outcome = Outcome::Passed;
    for (bool finished = false; !finished;) {
        try {
            if (!program_)
                StartProgram();
            for (; sent_ < events;) {
                const Event event = source.Next();
                KeepRunning();
                Apply(event);
                ++sent_;
                ++totalEvents_;
                if (event.delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(event.delayMs));
                if (sent_ % options_.checkEvery == 0 || sent_ == events)
                    Check();
            }
            Finish();
            finished = true;
        } catch (const Fault& fault) {
            if (!Report(fault.invariant, fault.what))
                return Outcome::Fault;
            outcome = Outcome::KnownFault;
            finished = sent_ >= events;
        }
    }
    program_.reset();
    std::printf("soak: seed %llu: %ld events, %s\n", static_cast<unsigned long long>(seed), events,
                outcome == Outcome::Passed ? "no fault" : "known faults only");
    std::fflush(stdout);
    return outcome;
}

void Soak::StartProgram() {
    finishing_ = false;
    program_ = std::make_unique<ProgramProcess>(options_.program, log_);
    const auto deadline = Desktop::Clock::now() + options_.startDeadline;
    for (;;) {
        if (const auto status = program_->Ended())
            Fail("alive", "the program ended at its start with " + ProgramProcess::DescribeStatus(*status));
        const auto windows = Windows();
        if (!windows.empty() && KindOf(windows.back()) == WindowKind::Start && windows.back().viewable &&
            desktop_.Active() == windows.back().id)
            return;
        if (Desktop::Clock::now() >= deadline)
            Fail("shown", "the start screen never became the active window");
        std::this_thread::sleep_for(20ms);
    }
}

// The input may end the program as a user does (Enter on the calculator's exit button, a typed-ahead F10
// that reaches it): a clean end starts it anew, any other end is a fault.
void Soak::KeepRunning() {
    const auto status = program_->Ended();
    if (!status || finishing_)
        return;
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        Fail("alive", "the program ended with " + ProgramProcess::DescribeStatus(*status));
    recent_.push_back("(the program ended with exit status 0 and was started again)");
    ++restarts_;
    StartProgram();
}

std::vector<ClientWindow> Soak::Windows() {
    return desktop_.WindowsOf(program_->Pid());
}

void Soak::Apply(const Event& event) {
    const auto windows = Windows();
    std::vector<ClientWindow> shown;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(shown),
                 [](const auto& w) { return w.viewable; });
    const bool calculatorOnTop = !windows.empty() && KindOf(windows.back()) == WindowKind::Calculator;
    std::string what = event.Describe();

    switch (event.action) {
    case Action::Key: {
        // The soak ends the program itself, at its end; F10 on the calculator would end it now.
        const unsigned long keysym = calculatorOnTop && event.keysym == XK_F10 ? XK_F9 : event.keysym;
        desktop_.Key(keysym, event.shift);
        if (keysym != event.keysym)
            what = "key F9 (for F10 on the calculator)";
        break;
    }
    case Action::Click: {
        if (shown.empty()) {
            what += ": no window shown";
            break;
        }
        const ClientWindow& window = shown[event.pick % shown.size()];
        int x = 0, y = 0;
        const double frameShare = EventSource::kFrameShare;
        if (event.zone < frameShare * 0.7) {
            // The title bar; on the calculator on top, beside its close button, which would end the program.
            x = window.frame.x + static_cast<int>(event.u * window.frame.width);
            y = window.frame.y + static_cast<int>(event.v * std::max(1, window.titleHeight));
            const Rect close = CloseButton(window, options_.closeButton);
            if (calculatorOnTop && window.id == windows.back().id && Inside(close, x, y))
                x = close.x - 1 - (x - close.x);
        } else if (event.zone < frameShare) {
            // The border: left, right or bottom edge, the part the decoration adds around the client.
            const int left = window.client.x - window.frame.x;
            const int right = window.frame.x + window.frame.width - (window.client.x + window.client.width);
            const int bottom =
                window.frame.y + window.frame.height - (window.client.y + window.client.height);
            const int side = static_cast<int>(event.v * 3);
            if (side == 0) {
                x = window.frame.x + static_cast<int>(event.u * std::max(1, left));
                y = window.client.y + static_cast<int>(event.u * window.client.height);
            } else if (side == 1) {
                x = window.client.x + window.client.width + static_cast<int>(event.u * std::max(1, right));
                y = window.client.y + static_cast<int>(event.u * window.client.height);
            } else {
                x = window.frame.x + static_cast<int>(event.u * window.frame.width);
                y = window.client.y + window.client.height + static_cast<int>(event.v * std::max(1, bottom));
            }
        } else {
            int cx = static_cast<int>(event.u * window.client.width);
            int cy = static_cast<int>(event.v * window.client.height);
            if (calculatorOnTop && window.id == windows.back().id && Inside(kCalculatorExit, cx, cy))
                cy -= kCalculatorExit.height + 16;
            x = window.client.x + cx;
            y = window.client.y + cy;
        }
        // The window menu's icon of any window (another window may stand over the one aimed at) opens
        // the window manager's menu, which then takes every key until the user closes it: the soak leaves
        // it alone.
        if (OnWindowMenuIcon(shown, options_.menuIcon, x, y)) {
            what +=
                " of the " + std::string(NameOf(KindOf(window))) + ": on a window menu's icon, not clicked";
            break;
        }
        // A click on the bare desktop leaves no window active, as it should: the soak clicks only the
        // program's windows, and a window's place read during the window manager's animation of a
        // minimise may be off the screen, or no longer where it was.
        if (!Inside(desktop_.Screen(), x, y) || !desktop_.Click(x, y)) {
            what += " of the " + std::string(NameOf(KindOf(window))) + ": not on it, not clicked";
            break;
        }
        what += " of the " + std::string(NameOf(KindOf(window))) + " (" + std::to_string(x) + "," +
                std::to_string(y) + ")";
        clickedSinceCheck_ = true;
        break;
    }
    case Action::Close:
    case Action::Activate:
    case Action::Move: {
        if (windows.empty()) {
            what += ": no window";
            break;
        }
        const ClientWindow* window = &windows[event.pick % windows.size()];
        if (event.action == Action::Close) {
            // Closing the calculator on top ends the program: its close goes to the start screen below,
            // which must refuse it.
            if (calculatorOnTop && window == &windows.back())
                if (const ClientWindow* start = Find(windows, WindowKind::Start))
                    window = start;
            desktop_.CloseRequest(window->id);
        } else if (event.action == Action::Activate) {
            desktop_.ActivateRequest(window->id);
        } else {
            const Rect screen = desktop_.Screen();
            desktop_.MoveRequest(window->id,
                                 static_cast<int>(event.u * screen.width) - window->frame.width / 2,
                                 static_cast<int>(event.v * screen.height) - window->titleHeight);
        }
        what += " of the " + std::string(NameOf(KindOf(*window)));
        break;
    }
    case Action::Minimise: {
        if (shown.empty()) {
            what += ": no window shown";
            break;
        }
        const ClientWindow& window = shown[event.pick % shown.size()];
        desktop_.MinimiseRequest(window.id);
        what += " of the " + std::string(NameOf(KindOf(window)));
        break;
    }
    }
    recent_.push_back(std::to_string(sent_ + 1) + ": " + what + (event.delayMs ? "" : " (burst)"));
    if (options_.trace)
        std::printf("soak: %s\n", recent_.back().c_str());
    while (recent_.size() > kRecentEvents)
        recent_.pop_front();
}

std::vector<ClientWindow> Soak::WaitWindows(Desktop::Clock::time_point deadline) {
    for (;;) {
        KeepRunning();
        auto windows = Windows();
        if (!windows.empty())
            return windows;
        if (Desktop::Clock::now() >= deadline)
            Fail("shown", "the program runs but has no window the window manager manages");
        std::this_thread::sleep_for(20ms);
    }
}

// A user coming back to a program whose top window is minimised: a click on a window of it that is still
// shown, or on its taskbar entry (the start screen's) when none is.
void Soak::ComeBack(const std::vector<ClientWindow>& windows) {
    ++comebacks_;
    const auto shown =
        std::find_if(windows.rbegin(), windows.rend(), [](const auto& w) { return w.viewable; });
    if (shown != windows.rend()) {
        desktop_.Click(Clamp(shown->frame.x + shown->frame.width / 2, 0, desktop_.Screen().width - 1),
                       Clamp(shown->frame.y + shown->titleHeight / 2, 0, desktop_.Screen().height - 1));
        recent_.push_back("(check: click on the title of the " + std::string(NameOf(KindOf(*shown))) + ")");
    } else if (const ClientWindow* start = Find(windows, WindowKind::Start)) {
        desktop_.ActivateRequest(start->id);
        recent_.push_back("(check: the start screen activated as from the taskbar)");
    }
}

// The window on top of the modal chain is active once the desktop has settled; when it is minimised, once
// the user has come back to the program.
void Soak::Settle(const char* after) {
    const auto windows = WaitWindows(Deadline());
    if (!windows.back().viewable) {
        ComeBack(windows);
        return ExpectActive((std::string(after) + ", when the user came back to the program").c_str(),
                            Deadline());
    }
    // A click aimed at a window the burst had just moved or closed may land on the bare desktop after
    // all, where the window manager leaves no window active, as it should; the user then comes back.
    if (clickedSinceCheck_ && desktop_.Active() == None && desktop_.PointerOnDesktop()) {
        recent_.push_back("(check: the last click rests on the bare desktop and no window is active)");
        ComeBack(windows);
    }
    ExpectActive(after, Deadline());
}

void Soak::ExpectActive(const char* after, Desktop::Clock::time_point deadline) {
    for (;;) {
        KeepRunning();
        const auto windows = WaitWindows(deadline);
        const ClientWindow& top = windows.back();
        const Window active = desktop_.Active(), focus = desktop_.Focus();
        if (top.viewable && active == top.id && focus == top.id)
            return;
        if (Desktop::Clock::now() >= deadline) {
            const auto holder = std::find_if(windows.begin(), windows.end(),
                                             [active](const auto& w) { return w.id == active; });
            const std::string activeName = holder != windows.end()
                                               ? std::string("the ") + NameOf(KindOf(*holder))
                                               : std::string("no window of the program");
            const std::string what =
                std::string("the ") + NameOf(KindOf(top)) + " is on top of the modal chain" +
                (top.viewable ? "" : " but minimised") + ", and " + activeName + " is active " + after +
                (active == top.id && focus != top.id ? " (without the keyboard)" : "");
            Fail("active", what + Lateness(deadline, [this] {
                               const auto now = Windows();
                               return !now.empty() && now.back().viewable &&
                                      desktop_.Active() == now.back().id && desktop_.Focus() == now.back().id;
                           }));
        }
        std::this_thread::sleep_for(20ms);
    }
}

void Soak::ExpectTop(WindowKind kind, Window before, const char* after, Desktop::Clock::time_point deadline) {
    for (;;) {
        const auto windows = WaitWindows(deadline);
        const ClientWindow& top = windows.back();
        if (KindOf(top) == kind) {
            if (top.viewable)
                return;
            if (top.iconic)
                Fail("minimised", std::string("the ") + NameOf(kind) + " came up minimised " + after);
        }
        // Another window came up instead: the answer of something typed or opened earlier.
        if (top.id != before)
            throw Interrupted{};
        if (Desktop::Clock::now() >= deadline)
            Fail("probe",
                 std::string("no ") + NameOf(kind) + " came up " + after + Lateness(deadline, [this, kind] {
                     const auto now = Windows();
                     return !now.empty() && KindOf(now.back()) == kind;
                 }));
        std::this_thread::sleep_for(20ms);
    }
}

void Soak::ExpectUnmapped(const ClientWindow& window, const char* after,
                          Desktop::Clock::time_point deadline) {
    for (;;) {
        if (desktop_.WaitUnmapped(window.id, std::min(deadline, Desktop::Clock::now() + 50ms)))
            return;
        KeepRunning();
        if (const auto windows = Windows(); !windows.empty() && windows.back().id != window.id) {
            if (desktop_.WaitUnmapped(window.id, Desktop::Clock::now()))
                return;
            throw Interrupted{};
        }
        if (Desktop::Clock::now() >= deadline)
            Fail("probe", std::string("the ") + NameOf(KindOf(window)) + " did not close " + after +
                              Lateness(deadline, [this, &window] {
                                  return desktop_.WaitUnmapped(window.id, Desktop::Clock::now());
                              }));
    }
}

// Whether an answer the deadline missed comes late or not at all tells a slow program from a lost key.
std::string Soak::Lateness(Desktop::Clock::time_point deadline, const std::function<bool()>& answered) {
    constexpr auto kLongerWait = 10s;
    const auto asked = deadline - options_.deadline;
    while (Desktop::Clock::now() < deadline + kLongerWait) {
        if (program_->Ended())
            return " (and the program ended)";
        if (answered()) {
            char text[64];
            std::snprintf(text, sizeof text, " (so for %.1f s, then answered)",
                          std::chrono::duration<double>(Desktop::Clock::now() - asked).count());
            return text;
        }
        std::this_thread::sleep_for(50ms);
    }
    char text[64];
    std::snprintf(text, sizeof text, " (still so after %.0f s)",
                  std::chrono::duration<double>(Desktop::Clock::now() - asked).count());
    return text;
}

void Soak::Key(unsigned long keysym) {
    desktop_.Key(keysym, false);
    recent_.push_back(std::string("(check: key ") + XKeysymToString(keysym) + ")");
}

void Soak::Check() {
    ++checks_;
    // Let what was typed take effect; a desktop that never settles is checked as it is.
    desktop_.WaitQuiet(options_.quiet, Deadline());
    auto windows = WaitWindows(Deadline());
    if (!Find(windows, WindowKind::Start))
        Fail("shown", "the start screen is gone while the program runs");
    Settle("after the input settled");
    clickedSinceCheck_ = false;
    // A window that comes up by itself meanwhile (the manual's opener answers late) interrupts a probe:
    // it is made again on the new top, a few times at most.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        windows = WaitWindows(Deadline());
        ++topsSeen_[NameOf(KindOf(windows.back()))];
        try {
            Probe(windows);
            return;
        } catch (const Interrupted&) {
            if (attempt == kAttempts)
                Fail("probe", "every probe was interrupted by another window coming up");
            recent_.push_back("(check: the probe was interrupted by another window)");
            Settle("after the window that interrupted the probe came up");
        }
    }
}

// A key whose answer shows on the desktop and leaves the program as it was where it can: F1 opens the
// about window and F10 closes it again; the about window, the error box and a message reporting the
// missing manual close on their own keys; the start screen hands over to the calculator.
void Soak::Probe(const std::vector<ClientWindow>& windows) {
    ++probes_;
    const ClientWindow& top = windows.back();
    const WindowKind kind = KindOf(top);
    const bool aboutOpen = Find(windows, WindowKind::About) != nullptr;
    switch (kind) {
    case WindowKind::Start:
        Key(XK_F9);
        ExpectTop(WindowKind::Calculator, top.id, "on F9 in the start screen", Deadline());
        ExpectActive("after F9 in the start screen", Deadline());
        return;
    case WindowKind::Calculator:
    case WindowKind::Hint:
    case WindowKind::Message:
        if (!aboutOpen) {
            Key(XK_F1);
            ExpectTop(WindowKind::About, top.id, "on F1", Deadline());
            ExpectActive("after F1", Deadline());
            const auto shown = WaitWindows(Deadline());
            if (KindOf(shown.back()) != WindowKind::About)
                throw Interrupted{};
            desktop_.Watch(shown.back().id);
            Key(XK_F10);
            ExpectUnmapped(shown.back(), "on F10", Deadline());
            return;
        }
        break;
    case WindowKind::About:
    case WindowKind::ErrorBox:
        break;
    }
    desktop_.Watch(top.id);
    const unsigned long key = kind == WindowKind::About ? XK_F10 : XK_Escape;
    Key(key);
    ExpectUnmapped(top, kind == WindowKind::About ? "on F10" : "on Esc", Deadline());
}

// The end: F10 (Esc in the error box, which has no F10) closes the window on top until the program has
// ended, which it must with exit status 0.
void Soak::Finish() {
    constexpr int kMostWindows = 40;
    finishing_ = true;
    for (int round = 0; round < kMostWindows && !program_->Ended(); ++round) {
        desktop_.WaitQuiet(options_.quiet, Deadline());
        const auto windows = Windows();
        if (program_->Ended())
            break;
        // The last window gone, the program is on its way out.
        if (windows.empty()) {
            if (program_->WaitEnd(Deadline()))
                break;
            Fail("shown", "the program runs without a window at the end");
        }
        if (!windows.back().viewable) {
            ComeBack(windows);
            ExpectActive("after the user came back to the program at the end", Deadline());
            continue;
        }
        const ClientWindow top = windows.back();
        desktop_.Watch(top.id);
        Key(KindOf(top) == WindowKind::ErrorBox ? XK_Escape : XK_F10);
        const auto deadline = Deadline();
        for (;;) {
            if (program_->Ended() ||
                desktop_.WaitUnmapped(top.id, std::min(deadline, Desktop::Clock::now() + 50ms)))
                break;
            const auto now = Windows();
            if (!now.empty() && now.back().id != top.id)
                break;
            if (Desktop::Clock::now() >= deadline)
                Fail("exit", std::string("the ") + NameOf(KindOf(top)) + " did not answer F10 at the end");
        }
    }
    const auto status = program_->WaitEnd(Desktop::Clock::now() + std::max(options_.deadline, 20000ms));
    if (!status)
        Fail("exit", "the program still runs after the F10s at the end");
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        Fail("exit", "the program ended with " + ProgramProcess::DescribeStatus(*status));
}

std::string Soak::DescribeDesktop() {
    const Window active = desktop_.Active(), focus = desktop_.Focus();
    char ids[96];
    std::snprintf(ids, sizeof ids, "  active window 0x%lx, keyboard focus 0x%lx;", active, focus);
    std::string text = std::string(ids) + " windows of the program, first shown first:";
    for (const auto& w : Windows()) {
        std::snprintf(ids, sizeof ids, " 0x%lx", w.id);
        text += std::string("\n    ") + NameOf(KindOf(w)) + ids + " '" + w.title + "'" +
                (w.viewable ? " shown"
                 : w.iconic ? " minimised"
                            : " not shown") +
                (w.id == active ? ", active" : "") + (w.id == focus ? ", has the keyboard" : "");
    }
    return text;
}

bool Soak::Report(const std::string& invariant, const std::string& what) {
    const bool known = options_.expectFailing.count(invariant) > 0;
    const std::string name = "soak-seed" + std::to_string(seed_) + "-event" + std::to_string(sent_);
    const std::string shot = options_.artifacts + "/" + name + ".png";
    const std::string command = "import -window root '" + shot + "' 2>/dev/null";
    const bool saved = std::system(command.c_str()) == 0;
    std::printf("%s (%s) at event %ld of seed %llu: %s\n", known ? "SOAK KNOWN FAULT" : "SOAK FAULT",
                invariant.c_str(), sent_, static_cast<unsigned long long>(seed_), what.c_str());
    if (program_ && !program_->Ended())
        std::printf("%s\n", DescribeDesktop().c_str());
    std::printf("  last events:\n");
    for (const auto& line : recent_)
        std::printf("    %s\n", line.c_str());
    // The same known faults restart the program at the same events in the replay.
    std::string expected;
    for (const auto& name : options_.expectFailing)
        expected += (expected.empty() ? " --expect-failing " : ",") + name;
    std::printf("  replay: %s --seed %llu --events %ld --check-every %d --deadline-ms %lld%s\n",
                options_.replay.c_str(), static_cast<unsigned long long>(seed_), std::max(sent_, 1L),
                options_.checkEvery, static_cast<long long>(options_.deadline.count()), expected.c_str());
    if (saved)
        std::printf("  screen: %s\n", shot.c_str());
    std::printf("  program's output: %s\n", log_.c_str());
    if (program_)
        program_->Kill();
    program_.reset();
    std::fflush(stdout);
    if (known)
        ++knownFaults_;
    return known;
}

} // namespace soak
