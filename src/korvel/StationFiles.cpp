/*
 * Carries out the station's file commands: open, reopen a recent file, close, save as, load a
 * configuration into the meter and start the viewer. It also keeps the recent-files list. The
 * window is reached only through the optional hooks in hooks_, which Call skips when unset. The
 * meter side goes through comm_, and the last directory and last open file are recorded in cfg_.
 * An open runs in this order: dialog, remember the directory, check the file, clear the result
 * panels, load by extension, then redraw, set the caption, record LastOpen and enable Save As, and
 * finally load the graph and add a recent entry. Any std::exception from loading or saving is
 * shown in an error dialog with the file's base name.
 */
#include "korvel/StationFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/MessageTables.h"
#include "common/StationSettings.h"
#include "common/SuiteTexts.h"
#include "meter1/ConfigFile.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Dialogs.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"

namespace zid::korvel {
namespace {

constexpr int kOpen = 3;           // "Open"
constexpr int kSave = 4;           // "Save"
constexpr int kLoadToDevice = 17;  // "Load configuration from file to device"
constexpr int kError = 121;        // "Error"
constexpr int kConfigurationFiles = 129;
constexpr int kInvalidFormat = 216;  // "Invalid file format"

constexpr char kCaptionPrefix[] = "Korvel - ";
constexpr char kClosedCaption[] = "Ziduriva";
// Panels 5..11 are cleared before every open. The serial panel 6 lies in that range, so
// OpenConfiguration must write it after the clearing.
constexpr int kFirstResultPanel = 5;
constexpr int kLastPanel = 11;
constexpr int kAddressPanel = 2;
constexpr int kSerialPanel = 6;

// An empty std::function hook converts to false and the call is skipped.
template <typename Hook, typename... Args>
void Call(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

std::string BaseName(const std::string& fileName) {
    return std::filesystem::path(fileName).filename().string();
}

// localtime_r is the reentrant POSIX form, writing into a local std::tm.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

// Clock starts as LocalNow; DefaultPath falls back to LocalNow if it is emptied.
TStationFiles::TStationFiles(meter1::TZidurivaComm& comm, common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                             platform::ProgramStarter& programs, std::string programDirectory,
                             TStationFileHooks hooks)
    : Clock(LocalNow),
      comm_(comm),
      cfg_(cfg),
      dialogs_(dialogs),
      programs_(programs),
      programDirectory_(std::move(programDirectory)),
      hooks_(std::move(hooks)) {}

// Compares the upper-cased extension, dot included, by substring. "a.Daz" gives ".DAZ" and matches
// "DAZ"; a name without an extension never matches.
bool TStationFiles::HasKind(const std::string& fileName, const std::string& kind) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension.find(kind) != std::string::npos;
}

const std::string& TStationFiles::WorkDir() const {
    return cfg_.WorkDir;
}

std::string TStationFiles::Text(int entry) const {
    return common::MessageText(common::MessageTable::T1, entry, language_);
}

std::string TStationFiles::ConfigurationFilter() const {
    return Text(kConfigurationFiles) + " (*.cfg)";
}

std::string TStationFiles::DefaultPath(const std::string& extension) const {
    // The name comes from the clock plus the given extension, joined to WorkDir, or left bare when
    // WorkDir is empty.
    const std::string name = meter1::DefaultConfigName(Clock ? Clock() : LocalNow()) + extension;
    return cfg_.WorkDir.empty() ? name : platform::JoinPath(cfg_.WorkDir, name);
}

void TStationFiles::ShowError(const std::string& text) {
    dialogs_.ShowError(Text(kError), text);
}

void TStationFiles::ShowFault(const std::string& fileName, const std::exception& fault) {
    ShowError(BaseName(fileName) + ": " + fault.what());
}

void TStationFiles::RememberDirectory(const std::string& fileName) {
    // A bare file name has no parent path and leaves WorkDir as it was.
    const std::string directory = std::filesystem::path(fileName).parent_path().string();
    if (!directory.empty())
        cfg_.WorkDir = directory;
}

bool TStationFiles::CheckReadable(const std::string& fileName) {
    // Existence is checked first, so a missing file reports "not found" even when its extension is
    // wrong.
    if (!platform::FileExists(fileName)) {
        ShowError(common::SuiteMessage(common::SuiteText::FileNotFound, language_) + ": " + fileName);
        return false;
    }
    if (!HasKind(fileName, "DAZ") && !HasKind(fileName, "CFG")) {
        ShowError(Text(kInvalidFormat) + ": " + fileName);
        return false;
    }
    return true;
}

void TStationFiles::OpenFile() {
    const auto suite = [this](common::SuiteText entry) { return common::SuiteMessage(entry, language_); };
    const std::string filter = suite(common::SuiteText::ConfigurationFiles) + " (*.cfg);;" +
                               suite(common::SuiteText::SpectrumFiles) + " (*.daz);;" +
                               suite(common::SuiteText::AllFiles) + " (*.cfg *.daz)";
    const auto fileName = dialogs_.OpenFile(Text(kOpen), cfg_.WorkDir, filter);
    if (!fileName)
        return;
    // Analyse mode and the directory are set even when the open then fails.
    Call(hooks_.SetAnalyseMode);
    RememberDirectory(*fileName);
    if (!OpenFileByName(*fileName))
        return;
    // The graph is loaded and the recent entry added only after a successful open.
    Call(hooks_.LoadGraph, *fileName);
    recent_.AddFile(*fileName);
}

bool TStationFiles::OpenFileByName(const std::string& fileName) {
    if (!CheckReadable(fileName))
        return false;
    for (int panel = kFirstResultPanel; panel <= kLastPanel; ++panel)
        Call(hooks_.SetStatusPanel, panel, std::string());
    try {
        // The two checks are independent; each extension selects its own loader.
        if (HasKind(fileName, "DAZ"))
            comm_.LoadSpectrumFile(fileName);
        if (HasKind(fileName, "CFG"))
            OpenConfiguration(fileName);
    } catch (const std::exception& fault) {
        // What was read before the fault stays on screen.
        Call(hooks_.Redraw);
        ShowFault(fileName, fault);
        return false;
    }
    // These run only on success; after a fault the caption and LastOpen keep their old values.
    Call(hooks_.Redraw);
    Call(hooks_.SetCaption, kCaptionPrefix + BaseName(fileName));
    cfg_.LastOpen = fileName;
    Call(hooks_.EnableSaveAs);
    return true;
}

void TStationFiles::OpenConfiguration(const std::string& fileName) {
    // The table editor and result fields are reset before loading. The flag false differs from
    // LoadConfigToMeter, which passes true.
    Call(hooks_.ResetTableEditor);
    Call(hooks_.ClearResultFields);
    comm_.LoadConfigFile(fileName, false);
    // The address and serial panels are read from the meter image after the load.
    const auto& image = comm_.MeterImage;
    Call(hooks_.SetStatusPanel, kAddressPanel,
         common::SuiteMessage(common::SuiteText::AddressPanel, language_) +
             std::to_string(image[meter1::reg::MeterAddress]));
    Call(hooks_.SetStatusPanel, kSerialPanel, "s/n: " + std::to_string(image[meter1::reg::SerialNumber]));
}

// Takes the name by value: CloseSpectrum clears cfg_.LastOpen, and a reference to it would be
// emptied before the open.
void TStationFiles::OpenRecentFile(std::string fileName) {
    // The current spectrum is closed first and stays closed if the open fails.
    CloseSpectrum();
    Call(hooks_.SetAnalyseMode);
    if (OpenFileByName(fileName))
        recent_.AddFile(fileName);
}

void TStationFiles::CloseSpectrum() {
    Call(hooks_.SetCaption, std::string(kClosedCaption));
    cfg_.LastOpen.clear();
    comm_.ClearSpectrum();
    Call(hooks_.Redraw);
}

void TStationFiles::SaveFileAs() {
    const auto fileName = dialogs_.SaveFile(Text(kSave), DefaultPath(""), ConfigurationFilter(), "cfg");
    if (!fileName)
        return;
    // The dialog can return any name, so the kind is checked again before writing.
    if (!HasKind(*fileName, "DAZ") && !HasKind(*fileName, "CFG")) {
        ShowError(Text(kInvalidFormat) + ": " + *fileName);
        return;
    }
    try {
        WriteFile(*fileName);
    } catch (const std::exception& fault) {
        ShowFault(*fileName, fault);
        return;
    }
    // Directory and recent entry change only after a successful write.
    RememberDirectory(*fileName);
    recent_.AddFile(*fileName);
}

void TStationFiles::WriteFile(const std::string& fileName) {
    if (HasKind(fileName, "DAZ"))
        comm_.SaveSpectrumFile(fileName);
    if (HasKind(fileName, "CFG")) {
        comm_.SaveConfigFile(kAppVersion, fileName);
        // The graph is saved only alongside a configuration file.
        Call(hooks_.SaveGraph, fileName);
    }
}

void TStationFiles::LoadConfigToMeter() {
    const auto fileName = dialogs_.OpenFile(Text(kLoadToDevice), DefaultPath(".cfg"), ConfigurationFilter());
    if (!fileName)
        return;
    RememberDirectory(*fileName);
    if (!platform::FileExists(*fileName)) {
        ShowError(common::SuiteMessage(common::SuiteText::FileNotFound, language_) + ": " + *fileName);
        return;
    }
    try {
        const meter1::TConfigLoadResult result = comm_.LoadConfigFile(*fileName, true);
        // A refusal stops before the redraw and before the recent list is touched.
        if (result.Refusal != meter1::JobRefusal::None) {
            ShowError(meter1::JobRefusalText(result.Refusal, language_));
            return;
        }
    } catch (const std::exception& fault) {
        ShowFault(*fileName, fault);
        return;  // a bad file changed nothing
    }
    Call(hooks_.Redraw);  // the file's spectrum is in the live image now
    recent_.AddFile(*fileName);
    // A file without registers starts no job; a window waiting for one would wait for ever.
    if (comm_.JobState() != 0)
        Call(hooks_.ShowProgress);
}

void TStationFiles::ExecViewer() {
    // The work directory is the viewer's only argument; on failure the starter's error text is
    // shown.
    if (!programs_.StartProgram(programDirectory_, kViewerName, {cfg_.WorkDir}))
        ShowError(std::string(kViewerName) + ": " + programs_.Error());
}

void TStationFiles::LoadRecentFiles(const std::string& settingsFile) {
    // The recent list is read from the kRecentSection section of the given settings file, and
    // SaveRecentFiles writes it back to the same section.
    recent_.LoadFromIni(settingsFile, kRecentSection);
}

void TStationFiles::SaveRecentFiles(const std::string& settingsFile) const {
    recent_.SaveToIni(settingsFile, kRecentSection);
}

}  // namespace zid::korvel
