#pragma once
#include <string>
#include <vector>

namespace zid::platform {

/// Starts another program of the suite as a process of its own.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    /// Starts the program `name` of the suite, found beside the running program (`directory`) or
    /// where the suite is installed, with `arguments`; false (and Error() says why) when it cannot.
    virtual bool StartProgram(const std::string& directory, const std::string& name,
                              const std::vector<std::string>& arguments) = 0;
    virtual std::string Error() const = 0;
};

/// For tests: records each start and succeeds.
class RecordingProgramStarter : public ProgramStarter {
public:
    struct Start {
        std::string directory;
        std::string name;
        std::vector<std::string> arguments;
    };
    bool StartProgram(const std::string& directory, const std::string& name,
                      const std::vector<std::string>& arguments) override {
        starts.push_back({directory, name, arguments});
        return succeed;
    }
    std::string Error() const override { return succeed ? "" : "not found"; }

    std::vector<Start> starts;
    bool succeed = true;
};

}  // namespace zid::platform
