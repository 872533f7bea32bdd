#pragma once
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <string>

#include "common/FileListHolder.h"

namespace zid::common {
struct TNdxCfg;
}
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class Dialogs;
class ProgramStarter;
}  // namespace zid::platform

namespace zid::korvel {

/// What the file actions ask of the main window. Every hook may be left empty.
struct TStationFileHooks {
    std::function<void()> SetAnalyseMode;  ///< the port closes: files are viewed, not received
    std::function<void(int panel, const std::string& text)> SetStatusPanel;
    /// Empties the result fields and the dialogs' "actual value" fields before a file fills them.
    std::function<void()> ClearResultFields;
    /// The table editor forgets its chart and waits for the file's tables.
    std::function<void()> ResetTableEditor;
    /// Window caption and application title.
    std::function<void(const std::string& caption)> SetCaption;
    std::function<void()> Redraw;  ///< the spectrum display
    std::function<void()> EnableSaveAs;
    /// The moisture graph's points from and into a configuration file (section "Graph").
    std::function<void(const std::string& fileName)> LoadGraph;
    std::function<void(const std::string& fileName)> SaveGraph;
    /// Shows the progress window of the job that loads a configuration into the meter.
    std::function<void()> ShowProgress;
};

/// The station's file actions: open, save and close configuration (*.cfg) and spectrum (*.daz)
/// files, the recent files, loading a configuration into the meter, the working directory and
/// starting the spectrum viewer. Every dialog and error box goes through platform::Dialogs; what
/// the meter protocol object reports while it reads a file reaches the message window through
/// its own OnMessage.
class TStationFiles {
public:
    static constexpr uint8_t kRecentCapacity = 20;
    static constexpr char kRecentSection[] = "RecentFiles";
    static constexpr char kAppVersion[] = "Korvel 4.3";
    static constexpr char kViewerName[] = "Lirast";

    TStationFiles(meter1::TZidurivaComm& comm, common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                  platform::ProgramStarter& programs, std::string programDirectory, TStationFileHooks hooks);

    /// AOpenFile: asks for a file, switches to analyse mode and opens it.
    void OpenFile();
    /// Opens a file by name (also the start-up's last file). False, with an error box, when the
    /// file is missing, of an unknown kind, or cannot be read; what was read before a fault stays.
    bool OpenFileByName(const std::string& fileName);
    /// An entry of the recent-files menus (taken by value: the menus hand in an entry of the list
    /// that opening it reorders).
    void OpenRecentFile(std::string fileName);
    /// ASaveFileAs.
    void SaveFileAs();
    /// ACloseSpectr.
    void CloseSpectrum();
    /// ALoadCfg: writes a configuration file into the meter (job 1) under the progress window.
    void LoadConfigToMeter();
    /// AExecViewer: the spectrum viewer, started on the working directory.
    void ExecViewer();

    /// Newest first; the main window mirrors it in `ListItem` and `QuickOpenMenu`.
    common::TFileListHolder& RecentFiles() { return recent_; }
    void LoadRecentFiles(const std::string& settingsFile);
    void SaveRecentFiles(const std::string& settingsFile) const;

    const std::string& WorkDir() const;
    void ApplyLanguage(int language) { language_ = language; }

    /// Whether the extension after the file name's last dot, in upper case, contains `kind`
    /// ("CFG", "DAZ").
    static bool HasKind(const std::string& fileName, const std::string& kind);

    /// The local time for default file names; tests set a fixed one.
    std::function<std::tm()> Clock;

private:
    bool CheckReadable(const std::string& fileName);
    void OpenConfiguration(const std::string& fileName);
    void WriteFile(const std::string& fileName);
    void RememberDirectory(const std::string& fileName);
    void ShowError(const std::string& text);
    void ShowFault(const std::string& fileName, const std::exception& fault);
    std::string Text(int entry) const;
    std::string ConfigurationFilter() const;
    std::string DefaultPath(const std::string& extension) const;

    meter1::TZidurivaComm& comm_;
    common::TNdxCfg& cfg_;
    platform::Dialogs& dialogs_;
    platform::ProgramStarter& programs_;
    std::string programDirectory_;
    TStationFileHooks hooks_;
    common::TFileListHolder recent_{kRecentCapacity};
    int language_ = 0;
};

}  // namespace zid::korvel
