#pragma once
#include <string>
#include <vector>

#include "calib/Collection.h"
#include "calib/ConfigImage2.h"

namespace zid::denvola {

/// What the configuration loader found in the file it is to write into a meter.
struct TCfgAnalysis {
    enum TResult {
        NoFile,        ///< no file chosen yet
        Missing,       ///< the file does not exist
        WrongVersion,  ///< not a version 2 configuration (a first-generation one, or none at all)
        Refused,       ///< unreadable, or a key, value or table the loader cannot take (Error)
        Loadable,
    };
    TResult Result = NoFile;
    std::string FileName;
    std::string Error;                      ///< why the file is refused
    bool ContentRead = false;               ///< Content holds the file's registers and tables
    calib::TConfigImage2 Content;           ///< what the load writes
    std::vector<std::string> Descriptions;  ///< of the collection's tables, in order
};

/// Reads `fileName` whole; a refused file leaves nothing to load. `describe` gives the
/// description of a table checksum; `language` that of the reader's messages.
TCfgAnalysis AnalyseCfgFile(const std::string& fileName, const calib::TDescribe& describe, int language);

/// The lines the loader shows for `analysis` in `language`: the register count, the table count
/// and one line per table ("1)12345 [description]"), or why the file cannot be loaded.
std::vector<std::string> AnalysisLines(const TCfgAnalysis& analysis, int language);

}  // namespace zid::denvola
