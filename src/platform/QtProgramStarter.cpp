/*
 * Finds a suite program with ProgramLocator, searching the caller's directory, InstallDirectory()
 * and the PATH environment variable, then starts it detached with QProcess. The reason of the last
 * failure is kept in error_ and cleared on success.
 */
#include "platform/QtProgramStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <cstdlib>

#include "platform/Paths.h"
#include "platform/ProgramLocator.h"

namespace zid::platform {

bool QtProgramStarter::StartProgram(const std::string& directory, const std::string& name,
                                    const std::vector<std::string>& arguments) {
    // An unset PATH counts as empty, so only the first two places are searched.
    const char* path = std::getenv("PATH");
    const ProgramLocator locator(directory, InstallDirectory(), path ? path : "");
    const std::string found = locator.Find(name);
    if (found.empty()) {
        error_ = "'" + name + "' was not found " + locator.Places();
        return false;
    }
    const QString program = QString::fromStdString(found);
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // The program starts with its own directory as the working directory.
    if (!QProcess::startDetached(program, list, QFileInfo(program).absolutePath())) {
        error_ = "'" + found + "' could not be started";
        return false;
    }
    error_.clear();
    return true;
}

}  // namespace zid::platform
