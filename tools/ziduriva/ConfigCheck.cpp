/*
 * Decides which meter generation a configuration file is for from its Version key, checks that a
 * version-1 file holds the registers a load writes, and turns every failure into a TCommandError
 * that names the file.
 */
#include "ziduriva/ConfigCheck.h"

#include <sys/stat.h>

#include "meter1/ConfigFile.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "ziduriva/Commands.h"

namespace zid::cli {

int ConfigFileGeneration(const std::string& fileName) {
    struct stat status {};
    // A missing path or a directory is refused here, before IniFile opens it.
    if (stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        throw TCommandError(fileName + ": no such file");
    try {
        const platform::IniFile ini(fileName);
        if (!meter1::IsConfigFile(ini))
            throw TCommandError(fileName +
                                ": not a configuration file (no [Configuration] section with a Version)");
        const int version = ini.ReadInteger(meter1::kConfigSection, "Version", 0);
        if (version < 1)
            throw TCommandError(fileName + ": unknown configuration file version");
        if (version >= 2)
            return 2;
        if (!meter1::ReadConfigRegisters(ini).HoldsConfigurationJobRegisters())
            throw TCommandError(fileName + ": the file lacks registers of the meter's configuration");
        return 1;
    } catch (const platform::FileError& error) {
        throw TCommandError(fileName + ": " + error.what());
    } catch (const std::runtime_error& error) {
        // The TCommandErrors thrown above derive from runtime_error and land here; they are
        // rethrown unchanged so the file name is not put in front of them twice.
        if (dynamic_cast<const TCommandError*>(&error))
            throw;
        throw TCommandError(fileName + ": " + error.what());
    }
}

}  // namespace zid::cli
