#pragma once
#include "platform/ProgramStarter.h"

namespace zid::platform {

/// Starts a program detached, so it lives on after the caller closes. `directory` is the running
/// program's own; the program is looked for there, then where the suite is installed, then on the PATH.
class QtProgramStarter : public ProgramStarter {
public:
    bool StartProgram(const std::string& directory, const std::string& name,
                      const std::vector<std::string>& arguments) override;
    std::string Error() const override { return error_; }

private:
    std::string error_;
};

}  // namespace zid::platform
