#pragma once

#include "Desktop.h"
#include "EventSource.h"
#include "Options.h"
#include "ProgramProcess.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace soak {

enum class WindowKind { Start, Calculator, Message, Hint, About, ErrorBox };

// Random input to the program on a real desktop, with its invariants checked every few events, each by
// its name: "alive", it runs; "shown", a window of it is managed, the start screen among them; "active",
// the window on top of its modal chain is shown, active and has the keyboard, once the input has settled
// (or once the user came back to a minimised program, or from a click that came to rest on the bare
// desktop); "probe", that window answers a probe key;
// "minimised", a window the probe asks for does not come up minimised; "exit", at the end F10 closes
// window after window until the program ends with exit status 0.
class Soak {
public:
    Soak(Desktop& desktop, const Options& options);

    // Every session in turn; the number of faults that are not expected.
    int Run();

private:
    enum class Outcome { Passed, KnownFault, Fault };

    Outcome Session(std::uint64_t seed, long events);
    void StartProgram();
    void KeepRunning();
    void Apply(const Event& event);
    void Check();
    void Probe(const std::vector<ClientWindow>& windows);
    void Finish();
    void ComeBack(const std::vector<ClientWindow>& windows);
    std::vector<ClientWindow> Windows();
    std::vector<ClientWindow> WaitWindows(Desktop::Clock::time_point deadline);
    void Settle(const char* after);
    void ExpectTop(WindowKind kind, Window before, const char* after, Desktop::Clock::time_point deadline);
    void ExpectActive(const char* after, Desktop::Clock::time_point deadline);
    void ExpectUnmapped(const ClientWindow& window, const char* after, Desktop::Clock::time_point deadline);
    std::string Lateness(Desktop::Clock::time_point deadline, const std::function<bool()>& answered);
    void Key(unsigned long keysym);
    std::string DescribeDesktop();
    // Prints the fault with its replay and screenshot and ends the program; true when the fault is known.
    bool Report(const std::string& invariant, const std::string& what);
    Desktop::Clock::time_point Deadline() const;

    Desktop& desktop_;
    const Options& options_;
    std::unique_ptr<ProgramProcess> program_;
    std::string log_;
    std::uint64_t seed_ = 0;
    long sent_ = 0;
    bool finishing_ = false; // the program may end now
    bool clickedSinceCheck_ = false;
    std::deque<std::string> recent_;

    long totalEvents_ = 0, checks_ = 0, probes_ = 0, restarts_ = 0, comebacks_ = 0, knownFaults_ = 0;
    std::map<std::string, long> topsSeen_;
};

} // namespace soak
