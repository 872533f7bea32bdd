#include "platform/QtProgramStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "platform/Paths.h"

namespace zid::platform {

bool QtProgramStarter::StartProgram(const std::string& directory, const std::string& name,
                                    const std::vector<std::string>& arguments) {
    const QString program = QString::fromStdString(JoinPath(directory, name));
    if (!QFileInfo(program).isExecutable()) {
        error_ = "'" + program.toStdString() + "' is not installed beside this program";
        return false;
    }
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    if (!QProcess::startDetached(program, list, QString::fromStdString(directory))) {
        error_ = "'" + program.toStdString() + "' could not be started";
        return false;
    }
    error_.clear();
    return true;
}

}  // namespace zid::platform
