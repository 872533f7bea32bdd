/*
 * Runs the two configuration file actions. Each one asks platform::Dialogs for a file, starting
 * from a dated default name in the working directory, then calls the protocol object and shows any
 * failure in an error box. Saving writes the configuration and then, through the optional hook,
 * the graph, and it remembers the directory only on success. Loading remembers the directory at
 * once and checks that the file exists. It then collects the protocol object's messages while the
 * file is read, and it opens the progress window only when a job started.
 */
#include "tamrik/QxConfigFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "common/MessageTables.h"
#include "common/StationSettings.h"
#include "meter1/ConfigFile.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "tamrik/QxReadouts.h"

namespace zid::tamrik {
namespace {

constexpr int kLoadToDevice = 17;  // "Load configuration from file to device"
constexpr int kSaveToFile = 18;    // "Load configuration from device to file"
constexpr int kError = 121;        // "Error"
constexpr int kConfigurationFiles = 129;

// The save dialog's filter kept its English caption in every language.
constexpr char kSaveFilter[] = "Configuration files (*.cfg)";

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared one.
    localtime_r(&now, &local);
    return local;
}

std::string BaseName(const std::string& fileName) {
    return std::filesystem::path(fileName).filename().string();
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

TQxConfigFiles::TQxConfigFiles(meter1::TZidurivaComm& comm, common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                               TQxConfigHooks hooks)
    : Clock(LocalNow), comm_(comm), cfg_(cfg), dialogs_(dialogs), hooks_(std::move(hooks)) {}

std::string TQxConfigFiles::Text(int entry) const {
    return common::MessageText(common::MessageTable::T1, entry, language_);
}

std::string TQxConfigFiles::DefaultPath() const {
    // A cleared Clock falls back to the local time.
    const std::string name = meter1::DefaultConfigName(Clock ? Clock() : LocalNow()) + ".cfg";
    return cfg_.WorkDir.empty() ? name : platform::JoinPath(cfg_.WorkDir, name);
}

void TQxConfigFiles::RememberDirectory(const std::string& fileName) {
    const std::string directory = std::filesystem::path(fileName).parent_path().string();
    // A bare name such as "x.cfg" has no parent, so the working directory stays as it was.
    if (!directory.empty())
        cfg_.WorkDir = directory;
}

void TQxConfigFiles::ShowError(const std::string& text) {
    dialogs_.ShowError(Text(kError), text);
}

void TQxConfigFiles::ShowFault(const std::string& fileName, const std::exception& fault) {
    ShowError(BaseName(fileName) + ": " + fault.what());
}

void TQxConfigFiles::SaveConfiguration() {
    const auto fileName = dialogs_.SaveFile(Text(kSaveToFile), DefaultPath(), kSaveFilter, "cfg");
    if (!fileName)
        return;
    try {
        comm_.SaveConfigFile(kAppVersion, *fileName);
        // The graph is written only after the configuration has been written; a failure in either
        // step skips RememberDirectory.
        if (hooks_.SaveGraph)
            hooks_.SaveGraph(*fileName);
    } catch (const std::exception& fault) {
        ShowFault(*fileName, fault);
        return;
    }
    RememberDirectory(*fileName);
}

void TQxConfigFiles::LoadConfiguration() {
    const auto fileName =
        dialogs_.OpenFile(Text(kLoadToDevice), DefaultPath(), Text(kConfigurationFiles) + " (*.cfg)");
    if (!fileName)
        return;
    RememberDirectory(*fileName);
    if (!platform::FileExists(*fileName)) {
        ShowError(*fileName + ": " + std::strerror(ENOENT));
        return;
    }
    // The configurator has no message window: the reader's texts are kept for the box below, so
    // that a file which starts no job does not pass in silence.
    std::vector<std::string> messages;
    auto onMessage =
        std::exchange(comm_.OnMessage, [&messages](const std::string& text) { messages.push_back(text); });
    bool started = false;
    std::optional<std::string> fault;
    try {
        const meter1::TConfigLoadResult result = comm_.LoadConfigFile(*fileName, true);
        started = result.JobStarted;
        if (result.Refusal != meter1::JobRefusal::None)
            fault = meter1::JobRefusalText(result.Refusal, language_);
    } catch (const std::exception& error) {
        // The whole file is checked before anything is taken over: nothing was changed.
        fault = BaseName(*fileName) + ": " + error.what();
    }
    comm_.OnMessage = std::move(onMessage);
    // A refusal or a read error takes priority over the collected messages, which are shown only
    // when no job started.
    if (fault)
        ShowError(*fault);
    else if (!started)
        ShowError(JoinLines(messages));
    if (!started)
        return;
    // Only a job that started opens the progress window.
    if (hooks_.ShowProgress)
        hooks_.ShowProgress();
}

}  // namespace zid::tamrik
