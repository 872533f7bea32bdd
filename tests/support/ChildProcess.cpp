/*
 * Starts a test program with its standard output on a pipe, reads that output line by line with a
 * time limit, and stops it with a signal. The process id is -1 whenever nothing runs, which the
 * destructor, ReadLine and Stop all check.
 */
#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace zid::testsupport {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments) {
    // The program path doubles as argv[0]; the argv pointers refer into `arguments`, which lives
    // until posix_spawn returns.
    arguments.insert(arguments.begin(), program);
    int output[2];
    // When the pipe fails, pid_ and output_ both stay -1, so Started is false and the destructor
    // does nothing.
    if (pipe(output) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the write end becomes standard output and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so `program` must be a usable path.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so reads reach end-of-file once the child exits.
    close(output[1]);
    output_ = output[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        close(output_);
}

std::string ChildProcess::ReadLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polling in 100 ms slices and reading one byte at a time consumes nothing past the newline
    // and keeps the 5 s limit.
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{output_, POLLIN, 0};
        if (poll(&entry, 1, 100) <= 0)
            continue;
        char c;
        if (read(output_, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    // Text read without a closing newline before the limit or end-of-file is dropped.
    return {};
}

int ChildProcess::Stop(int signal) {
    if (pid_ <= 0)
        return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Clearing the id keeps the destructor from killing and waiting a second time.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zid::testsupport
