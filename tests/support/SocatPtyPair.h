#pragma once
#include <sys/types.h>
#include <string>

namespace zid::testsupport {

/// Two pseudo-terminals joined by socat (`socat pty,raw,echo=0 pty,raw,echo=0`), so that two
/// programs (ours, libmodbus, a simulator) can each open one end by name, as with a null-modem
/// cable. Ready() is false when socat is missing or gave no terminals; tests then skip.
class SocatPtyPair {
public:
    SocatPtyPair();
    ~SocatPtyPair();
    SocatPtyPair(const SocatPtyPair&) = delete;
    SocatPtyPair& operator=(const SocatPtyPair&) = delete;

    bool Ready() const { return !nameA_.empty() && !nameB_.empty(); }
    /// Why the pair is not ready, for GTEST_SKIP.
    const std::string& Problem() const { return problem_; }
    /// The ends' port names below /dev ("pts/4").
    const std::string& NameA() const { return nameA_; }
    const std::string& NameB() const { return nameB_; }

private:
    pid_t pid_ = -1;
    std::string directory_;
    std::string nameA_, nameB_;
    std::string problem_;
};

}  // namespace zid::testsupport
