#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace zid::testsupport {

/// A program started for a test with its standard output on a pipe; killed at the end if the test
/// left it running.
class ChildProcess {
public:
    /// Starts `program` with `arguments` (without the program name); Started() tells whether it ran.
    ChildProcess(const std::string& program, std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    /// The next line of standard output without its newline; empty when 5 s pass without one.
    std::string ReadLine();
    /// Sends `signal` and waits; the exit code, or -1 when the program did not end normally.
    int Stop(int signal);

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace zid::testsupport
