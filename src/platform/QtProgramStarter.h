#pragma once
#include "platform/ProgramStarter.h"

namespace zid::platform {

/// Starts a program detached, so it lives on after the caller closes.
class QtProgramStarter : public ProgramStarter {
public:
    bool StartProgram(const std::string& directory, const std::string& name,
                      const std::vector<std::string>& arguments) override;
    std::string Error() const override { return error_; }

private:
    std::string error_;
};

}  // namespace zid::platform
