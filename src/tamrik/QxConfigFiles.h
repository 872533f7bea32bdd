#pragma once
#include <ctime>
#include <exception>
#include <functional>
#include <string>

namespace zid::common {
struct TNdxCfg;
}
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class Dialogs;
}

namespace zid::tamrik {

/// What the configuration file actions ask of the main window. Each hook may be left empty.
struct TQxConfigHooks {
    /// The moisture graph's points into the file just written (section "Graph").
    std::function<void(const std::string& fileName)> SaveGraph;
    /// The progress window of the job that writes a configuration into the meter.
    std::function<void()> ShowProgress;
};

/// The configurator's two configuration file actions of its "Metrology" page: the meter's image
/// and spectrum into a file, and a file into the meter (job 1). Every dialog and error box goes
/// through platform::Dialogs; the working directory follows every file chosen.
class TQxConfigFiles {
public:
    static constexpr char kAppVersion[] = "Tamrik 4.3";

    TQxConfigFiles(meter1::TZidurivaComm& comm, common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                   TQxConfigHooks hooks);

    /// `SaveConfigBtn`: asks for a file and writes the meter image, the spectrum and the graph.
    void SaveConfiguration();
    /// `LoadConfigBtn`: asks for a file and starts writing it into the meter. A file the meter
    /// cannot take (not a configuration, registers missing) starts nothing and says why in a box.
    void LoadConfiguration();

    void ApplyLanguage(int language) { language_ = language; }

    /// The local time for default file names; tests set a fixed one.
    std::function<std::tm()> Clock;

private:
    std::string DefaultPath() const;
    void RememberDirectory(const std::string& fileName);
    void ShowError(const std::string& text);
    void ShowFault(const std::string& fileName, const std::exception& fault);
    std::string Text(int entry) const;

    meter1::TZidurivaComm& comm_;
    common::TNdxCfg& cfg_;
    platform::Dialogs& dialogs_;
    TQxConfigHooks hooks_;
    int language_ = 0;
};

}  // namespace zid::tamrik
