#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

namespace soak {

// The program under test, started from its own folder as its launcher starts it; its output goes to a log.
class ProgramProcess {
public:
    ProgramProcess(const std::string& program, const std::string& log);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The wait status once the program has ended; empty while it runs.
    std::optional<int> Ended();
    std::optional<int> WaitEnd(std::chrono::steady_clock::time_point deadline);
    void Kill();

    static std::string DescribeStatus(int status);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace soak
