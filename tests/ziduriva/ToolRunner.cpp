/*
 * Runs the ziduriva program at ZIDURIVA_PATH in a forked child and captures what it produced. The
 * child's standard output and standard error go to two temporary files named after the test
 * process's pid. The parent waits for the child, reads both files back into a TToolRun and removes
 * them. Status stays -1 when fork or waitpid fails or the child did not exit normally.
 */
#include "ToolRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zid::cli {
namespace {

// Reads the file in binary mode, so captured output is compared byte for byte.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TToolRun RunTool(const std::vector<std::string>& arguments) {
    const std::string base = ::testing::TempDir() + "ziduriva-run-" + std::to_string(getpid());
    const std::string outPath = base + ".out", errPath = base + ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // argv[0] is the program path itself, followed by the caller's arguments; execv needs the
        // trailing null pointer pushed below.
        std::vector<char*> argv{const_cast<char*>(ZIDURIVA_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(ZIDURIVA_PATH, argv.data());
        // Reached only when execv fails; _exit leaves the child without running the parent's exit
        // handlers or test teardown.
        _exit(127);
    }
    TToolRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    run.Out = ReadAll(outPath);
    run.Err = ReadAll(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

}  // namespace zid::cli
