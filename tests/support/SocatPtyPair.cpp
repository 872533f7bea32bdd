/*
 * Starts socat as a child process so that it makes two joined pseudo-terminals, reachable through
 * links a and b in a fresh temporary directory. The constructor then polls for up to 5 seconds
 * until both links resolve to devices below /dev. Any failure leaves both names empty and a reason
 * in problem_, which keeps Ready() false. The destructor stops and reaps socat if it still runs,
 * and removes the directory.
 */
#include "support/SocatPtyPair.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace zid::testsupport {

namespace {

/// "/dev/pts/4" for the link, as a port name "pts/4"; empty while socat has not made it.
std::string PortNameOf(const std::filesystem::path& link) {
    std::error_code error;
    // canonical follows the link; an error here just means socat has not made it yet. substr(5)
    // drops the leading "/dev/".
    const std::filesystem::path target = std::filesystem::canonical(link, error);
    const std::string text = target.string();
    if (error || text.rfind("/dev/", 0) != 0)
        return {};
    return text.substr(5);
}

}  // namespace

SocatPtyPair::SocatPtyPair() {
    // mkdtemp fills in the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zid-socat-XXXXXX";
    if (!mkdtemp(pattern)) {
        problem_ = std::string("cannot make a temporary directory: ") + std::strerror(errno);
        return;
    }
    directory_ = pattern;
    const std::string a = "pty,raw,echo=0,link=" + directory_ + "/a";
    const std::string b = "pty,raw,echo=0,link=" + directory_ + "/b";
    std::vector<char*> argv = {const_cast<char*>("socat"), const_cast<char*>(a.c_str()),
                               const_cast<char*>(b.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // socat's output goes to /dev/null so that it does not mix into the test output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp looks socat up on PATH; a nonzero result means the process could not be started
    // at all.
    const int spawned = posix_spawnp(&pid_, "socat", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        problem_ = "socat is not installed (apt-get install socat)";
        return;
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        nameA_ = PortNameOf(directory_ + "/a");
        nameB_ = PortNameOf(directory_ + "/b");
        if (Ready())
            return;
        int status = 0;
        // WNOHANG checks without blocking whether socat has already ended; if it has, the links
        // can never appear.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "socat ended without making the pseudo-terminals (is socat installed?)";
            nameA_.clear();
            nameB_.clear();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // On a timeout pid_ is kept, so the destructor still stops the socat that is running.
    nameA_.clear();
    nameB_.clear();
    problem_ = "socat made no pseudo-terminals within 5 s";
}

SocatPtyPair::~SocatPtyPair() {
    if (pid_ > 0) {
        // waitpid blocks until socat has gone, so no zombie process is left behind.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!directory_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(directory_, error);
    }
}

}  // namespace zid::testsupport
