/*
 * Forks and execs a program with its output appended to a log, then tracks how it ends. Ended
 * polls without blocking and keeps the wait status in status_, which WaitEnd and Kill build on;
 * the destructor kills a child that still runs.
 */
#include "ProgramProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace soak {

ProgramProcess::ProgramProcess(const std::string& program, const std::string& log) {
    // Without a slash, npos + 1 wraps to 0 and the folder is empty, so the child stays in the
    // current directory.
    const std::string folder = program.substr(0, program.find_last_of('/') + 1);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        // The program finds its pictures and manual by bare name in its working directory.
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
}

ProgramProcess::~ProgramProcess() {
    Kill();
}

std::optional<int> ProgramProcess::Ended() {
    // A child can be reaped only once, so a stored status is not asked for again.
    if (!status_ && pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
    }
    return status_;
}

std::optional<int> ProgramProcess::WaitEnd(std::chrono::steady_clock::time_point deadline) {
    while (!Ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return status_;
}

void ProgramProcess::Kill() {
    // Ended goes first because a reaped pid may already belong to another process.
    if (Ended() || pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_)
        status_ = status;
}

std::string ProgramProcess::DescribeStatus(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace soak
